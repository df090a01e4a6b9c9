#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

// A card of the item shop; a tap on it fills the item pop-up.
class CConsumableMerchandise : public engine::Layer {
public:
    // Title and description are kept up to this many bytes.
    static constexpr size_t kTextBytes = 128;

    static CConsumableMerchandise* CreateMerchandise(int id, const std::string& title, const std::string& description,
                                                     int price);
    std::string getClassName() const override { return "CConsumableMerchandise"; }

    void setData(int id, const std::string& title, const std::string& description, int price);
    void initView();

    int m_id = 0;
    std::string m_title;
    std::string m_description;
    int m_price = 0;

protected:
    friend struct engine::Factory;
    CConsumableMerchandise() = default;
};
