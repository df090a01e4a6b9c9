#pragma once

#include <string>

#include "engine/director/TargetedTouchDelegate.h"
#include "engine/scene/Node.h"

namespace engine {
class Texture2D;
class Touch;
}  // namespace engine

// One skill of a hero on the upgrade screen: id, icon texture, name,
// description and cooldown. Made with `new`, released by the entry that
// holds it; never added to a scene.
class CSkill : public engine::Node, public engine::TargetedTouchDelegate {
public:
    CSkill();
    ~CSkill() override;

    std::string getClassName() const override { return "CSkill"; }

    // Loads the icon into the texture cache, registers it with the texture
    // release registry and stores the values; 1.
    int Create(int id, const std::string& iconFile, const std::string& name, const std::string& description,
               int cooldown);

    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchMoved(engine::Touch* touch) override;
    void ccTouchEnded(engine::Touch* touch) override;

    int m_iSkillID = 0;
    engine::Texture2D* m_pIcon = nullptr;  // retained
    std::string m_sName;
    std::string m_sDescription;
    int m_iCooldown = 0;
};
