#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"
#include "game/items/model/PendingReplies.h"

namespace engine {
class HttpResponse;
class MenuItemImage;
}  // namespace engine

// A VIP gift of the VIP shop, with its own buy button; the VIP level needed
// is the gift's id. A bought gift is announced with "purchaseVIPMerchandise"
// (an engine Integer of the id), and the shop takes its card away.
class VIPMerchandise : public engine::Layer {
public:
    static constexpr const char* kPurchased = "purchaseVIPMerchandise";

    static VIPMerchandise* CreateMerchandise(int id, const std::string& title, int price,
                                             const std::string& description);
    std::string getClassName() const override { return "VIPMerchandise"; }

    // Builds the whole card.
    void setData(int id, const std::string& title, int price, const std::string& description);
    void purchaseItem(engine::Ref* sender);
    void onRequestCompleted(engine::Node* node, engine::HttpResponse* response);

    // The text with the first `count` occurrences of `from` replaced by `to`
    // (every one for -1); an empty `from` leaves the text as it is.
    static std::string m_replace(const std::string& text, const std::string& from, const std::string& to, int count);

    engine::MenuItemImage* getBuyButton() const { return m_pBuy; }

    int m_id = 0;
    std::string m_title;
    int m_price = 0;
    std::string m_description;

protected:
    friend struct engine::Factory;
    VIPMerchandise() = default;

private:
    engine::MenuItemImage* m_pBuy = nullptr;
    PendingReplies<int> m_pending;  // the price when the request went out
};
