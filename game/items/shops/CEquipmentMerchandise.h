#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"
#include "game/items/model/PendingReplies.h"

namespace engine {
class HttpResponse;
class MenuItemImage;
}  // namespace engine

// A chest of the chest shop, with its own buy button. A bought chest goes to
// storage; the card stays and can be bought again.
class CEquipmentMerchandise : public engine::Layer {
public:
    static CEquipmentMerchandise* CreateMerchandise(int id, const std::string& title, int price,
                                                    const std::string& description);
    std::string getClassName() const override { return "CEquipmentMerchandise"; }

    void setData(int id, const std::string& title, int price, const std::string& description);
    void initView();
    void purchaseItem(engine::Ref* sender);
    void onRequestCompleted(engine::Node* node, engine::HttpResponse* response);

    engine::MenuItemImage* getBuyButton() const { return m_pBuy; }

    int m_id = 0;
    std::string m_title;
    int m_price = 0;
    std::string m_description;

protected:
    friend struct engine::Factory;
    CEquipmentMerchandise() = default;

private:
    engine::MenuItemImage* m_pBuy = nullptr;
    PendingReplies<int> m_pending;  // the price when the request went out
};
