#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine

// One gift of a level reward row: its icon and amount, and its description
// while the row is pressed.
class PlayerLvReward_Item : public engine::Layer {
public:
    enum Type { kKnifeCoins = 1, kIngots = 2, kGift = 3 };
    // Ahead of the table view (-129) and the pop-up (-128); the item claims
    // nothing, the row's highlight shows its description.
    static constexpr int kTouchPriority = -130;

    static PlayerLvReward_Item* create(long long type, long long amount, const std::string& description);
    std::string getClassName() const override { return "PlayerLvReward_Item"; }

    void setData(long long type, long long amount, const std::string& description);
    void initView();
    void updateAmount(long long amount);
    void touchItem();
    void touchRelease();

    static const char* iconFor(long long type);

    engine::LabelTTF* getAmountLabel() const { return m_pAmount; }
    engine::LabelTTF* getDescriptionLabel() const { return m_pDescription; }

protected:
    friend struct engine::Factory;
    PlayerLvReward_Item() = default;

private:
    engine::Sprite* m_pIcon = nullptr;
    engine::LabelTTF* m_pAmount = nullptr;
    std::string m_description;
    engine::LabelTTF* m_pDescription = nullptr;
};
