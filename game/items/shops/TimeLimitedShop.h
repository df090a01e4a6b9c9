#pragma once

#include <string>
#include <vector>

#include "game/items/shops/ShopScreen.h"

class TimeLimitedMerchandise;

// The limited-offer screen: six fixed offers, four a page, no request. No
// tab leads here.
class TimeLimitedShop : public ShopScreen {
public:
    static constexpr int kOffers = 6;

    static TimeLimitedShop* create();
    static engine::Scene* scene();
    std::string getClassName() const override { return "TimeLimitedShop"; }

    TimeLimitedMerchandise* card(size_t k) const;

protected:
    friend struct engine::Factory;
    TimeLimitedShop() = default;
    Look look() const override;
    PagedGrid::Layout cardLayout() const override;
    std::string listPath() const override { return std::string(); }
    bool isListReply(int /*id*/) const override { return false; }
    void buildCards(const std::vector<const Json::Value*>& records) override;
};
