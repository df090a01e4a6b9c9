#pragma once

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {
class LabelTTF;
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace engine

// Card that introduces an enemy kind the first time it walks onto the map:
// its picture, name, description and two detail lines, and an OK button.
// Made once by DDGameTutorial and kept hidden between uses; positions are
// relative to the card's centre.
class CShowEnemyView : public engine::Node {
public:
    static CShowEnemyView* create();

    bool init() override;
    std::string getClassName() const override { return "CShowEnemyView"; }

    // Shows the card of enemy `id` (picture "EIO_<id + 20000>.png", texts of
    // its newEnemy row in the player's progress database) with a spinning pop-in.
    void showEnemyInfo(int id);

    // OK: hides the card.
    void OkButton(engine::Ref* sender);

    // Parts, for the owner and the tests (null where a picture is missing).
    engine::Sprite* getBackground() const { return m_pBackground; }
    engine::Sprite* getPicture() const { return m_pPicture; }
    engine::LabelTTF* getLabel(int i) const { return i >= 0 && i < kLabelCount ? m_pLabels[i] : nullptr; }
    engine::Menu* getMenu() const { return m_pMenu; }
    engine::MenuItemSprite* getOkItem() const { return m_pOkItem; }

    static constexpr int kLabelCount = 4;
    static constexpr float kPopInTime = 0.45f;

protected:
    friend struct engine::Factory;
    CShowEnemyView() = default;

private:
    engine::Sprite* m_pBackground = nullptr;
    engine::Sprite* m_pPicture = nullptr;
    engine::LabelTTF* m_pLabels[kLabelCount] = {};
    engine::Menu* m_pMenu = nullptr;
    engine::MenuItemSprite* m_pOkItem = nullptr;
    float m_fScale = 1.0f;
};
