#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine

// The skill tooltip of the upgrade screen (252 x 272): background, name,
// cooldown line and description.
class CSkillInformation : public engine::Layer {
public:
    static constexpr float kWidth = 252.0f;
    static constexpr float kHeight = 272.0f;

    static CSkillInformation* createInfomation();

    std::string getClassName() const override { return "CSkillInformation"; }

    void initView();
    // Shows the background and the three texts ("冷却时间 %d秒").
    void updateInfomation(const std::string& name, int cooldown, const std::string& description);
    // Hides the background and empties the texts.
    void clear();

    bool isShown() const;
    engine::LabelTTF* getNameLabel() const { return m_pName; }
    engine::LabelTTF* getCooldownLabel() const { return m_pCooldown; }
    engine::LabelTTF* getDescriptionLabel() const { return m_pDescription; }

protected:
    CSkillInformation() = default;
    friend struct engine::Factory;

private:
    engine::Sprite* m_pBackground = nullptr;
    engine::LabelTTF* m_pName = nullptr;
    engine::LabelTTF* m_pCooldown = nullptr;
    engine::LabelTTF* m_pDescription = nullptr;
};
