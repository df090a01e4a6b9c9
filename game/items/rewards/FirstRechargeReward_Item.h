#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine

// A reward icon of the first-recharge family: for an item type 1 to 4 the
// item's picture with "name xcount" below it. No screen shows one yet.
class FirstRechargeReward_Item : public engine::Layer {
public:
    // id: the item's picture number as the server gives it; a text that is
    // not a plain file name names no picture.
    static FirstRechargeReward_Item* create(int type, int count, const std::string& id, const std::string& name);

    std::string getClassName() const override { return "FirstRechargeReward_Item"; }

    // "icon_item<id>.png", or empty when the id is no plain name.
    static std::string pictureOf(const std::string& id);

    int getType() const { return m_iType; }
    int getCount() const { return m_iCount; }
    const std::string& getId() const { return m_id; }
    engine::Sprite* getIcon() const { return m_pIcon; }
    engine::LabelTTF* getLabel() const { return m_pLabel; }

protected:
    friend struct engine::Factory;
    FirstRechargeReward_Item() = default;
    using engine::Layer::init;
    bool init(int type, int count, const std::string& id, const std::string& name);

private:
    int m_iType = 0;
    int m_iCount = 0;
    std::string m_id;
    engine::Sprite* m_pIcon = nullptr;
    engine::LabelTTF* m_pLabel = nullptr;
};
