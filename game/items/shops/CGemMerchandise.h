#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

// A card of the gem shop; a tap on it fills the gem pop-up.
class CGemMerchandise : public engine::Layer {
public:
    static CGemMerchandise* CreateMerchandise(int id, int kind, int quality, const std::string& title, int price);
    std::string getClassName() const override { return "CGemMerchandise"; }

    void setData(int id, int kind, int quality, const std::string& title, int price);
    void initView();

    int m_id = 0;
    int m_kind = 0;
    int m_quality = 0;
    std::string m_title;
    int m_price = 0;

protected:
    friend struct engine::Factory;
    CGemMerchandise() = default;
};
