#pragma once

#include <string>
#include <vector>

#include "game/items/shops/ShopScreen.h"

class VIPMerchandise;

// The VIP gift shop: four gifts a page, each with its own buy button; a
// bought gift's card is taken away.
class CVIPShop : public ShopScreen {
public:
    static constexpr int kListReply = 54;
    static constexpr int kOtherListReply = 1003;

    static CVIPShop* create();
    static engine::Scene* scene();
    ~CVIPShop() override;
    std::string getClassName() const override { return "CVIPShop"; }

    // Observer of "purchaseVIPMerchandise": the object is the gift's id.
    void update_Inventory(engine::Ref* object);

    VIPMerchandise* card(size_t k) const;

protected:
    friend struct engine::Factory;
    CVIPShop() = default;
    bool init() override;
    Look look() const override;
    PagedGrid::Layout cardLayout() const override;
    std::string listPath() const override;
    bool isListReply(int id) const override { return id == kListReply || id == kOtherListReply; }
    void buildCards(const std::vector<const Json::Value*>& records) override;
    void frameStep() override;
};
