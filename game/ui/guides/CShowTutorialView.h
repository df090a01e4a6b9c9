#pragma once

#include "engine/base/Create.h"
#include "game/ui/widgets/ModalLayer.h"

namespace engine {
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace engine

// Help slides shown over the first battle: Next turns the page, OK on the
// last page and Skip close the slides. Swallows every touch below it while
// it is shown (targeted at -128); its own buttons still work.
class CShowTutorialView : public ModalLayer {
public:
    static CShowTutorialView* create();

    std::string getClassName() const override { return "CShowTutorialView"; }

    // The newbie slides "shuoMing_1.png" to "shuoMing_3.png", page 1 first.
    void showNewbieTutorial();

    void NextButton(engine::Ref* sender);
    void ConfirmButton(engine::Ref* sender);
    void JumpButton(engine::Ref* sender);

    int getPage() const { return m_iPage; }
    int getPageCount() const { return m_iPageCount; }
    // Parts, for the tests (null before showNewbieTutorial or where a picture is missing).
    engine::Layer* getPageLayer() const { return m_pPageLayer; }
    engine::Sprite* getSlide() const { return m_pSlide; }
    engine::MenuItemSprite* getOkItem() const { return m_pOkItem; }
    engine::MenuItemSprite* getNextItem() const { return m_pNextItem; }
    engine::MenuItemSprite* getSkipItem() const { return m_pSkipItem; }

protected:
    friend struct engine::Factory;
    CShowTutorialView() = default;
    bool init() override;

private:
    void close();

    engine::Layer* m_pPageLayer = nullptr;
    engine::Sprite* m_pSlide = nullptr;
    engine::MenuItemSprite* m_pOkItem = nullptr;
    engine::MenuItemSprite* m_pNextItem = nullptr;
    engine::MenuItemSprite* m_pSkipItem = nullptr;
    int m_iPage = 0;
    int m_iPageCount = 0;
};
