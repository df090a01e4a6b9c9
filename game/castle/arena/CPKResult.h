#pragma once

#include <string>

#include "engine/base/Create.h"
#include "game/ui/widgets/ModalLayer.h"

namespace engine {
class LabelTTF;
class MenuItem;
class Scene;
class Sprite;
}  // namespace engine

// The result of an arena fight over the replay: win, draw or loss, the
// prestige with what this fight added to it, the fights left, and the way
// back to the formations or on to another opponent. Made, it adds
// g_iShengWangReward to g_iShengWang. It swallows every touch but its own
// buttons'.
class CPKResult : public ModalLayer {
public:
    enum { kZ = 10, kButtonZ = 15 };

    static engine::Scene* scene();
    static CPKResult* create();

    std::string getClassName() const override { return "CPKResult"; }

    void initScene(int result);
    void initialize_UI(int result);
    // Exit: the formation screen; continue: a new opponent list.
    void trans(engine::Ref* sender);
    void trans_continue(engine::Ref* sender);

    // The result picture's file for a result.
    static const char* pictureFor(int result);

    engine::Sprite* getPicture() const { return m_pPicture; }
    engine::Sprite* getPortrait() const { return m_pPortrait; }
    engine::LabelTTF* getPrestigeLabel() const { return m_pPrestige; }
    engine::LabelTTF* getRewardLabel() const { return m_pReward; }
    engine::LabelTTF* getFightsLabel() const { return m_pFights; }
    engine::MenuItem* getExitItem() const { return m_pExit; }
    engine::MenuItem* getContinueItem() const { return m_pContinue; }

protected:
    friend struct engine::Factory;
    CPKResult() = default;
    bool init() override;

private:
    engine::Sprite* m_pPicture = nullptr;
    engine::Sprite* m_pPortrait = nullptr;
    engine::LabelTTF* m_pPrestige = nullptr;
    engine::LabelTTF* m_pReward = nullptr;
    engine::LabelTTF* m_pFights = nullptr;
    engine::MenuItem* m_pExit = nullptr;
    engine::MenuItem* m_pContinue = nullptr;
};
