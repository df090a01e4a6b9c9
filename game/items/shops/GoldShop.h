#pragma once

#include <string>
#include <vector>

#include "game/items/shops/ShopScreen.h"

class CGoldMerchandise;

// The ingot top-up: the channel's recharge packages, four a page, each
// bought through the store channel of the build.
class GoldShop : public ShopScreen {
public:
    static constexpr int kListReplies[3] = {1003, 1101, 5001};

    static GoldShop* create();
    static engine::Scene* scene();
    std::string getClassName() const override { return "GoldShop"; }

    CGoldMerchandise* card(size_t k) const;
    // The list request for a channel: PP, else App Store, else the common one.
    static std::string listPathFor(bool pp, bool appStore);

protected:
    friend struct engine::Factory;
    GoldShop() = default;
    Look look() const override;
    PagedGrid::Layout cardLayout() const override;
    std::string listPath() const override;
    bool isListReply(int id) const override;
    int lastPageFor(int n) const override;
    void buildCards(const std::vector<const Json::Value*>& records) override;
    void frameStep() override;
};
