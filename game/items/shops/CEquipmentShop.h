/*
 * Declares the chest shop, which overrides ShopScreen's look, list request, card building, tap and
 * frame step, but not makePopUp, as its cards sell themselves.
 */
#pragma once

#include <string>
#include <vector>

#include "game/items/shops/ShopScreen.h"

class CEquipmentMerchandise;

// The chest shop, the shop's entry screen: four chests a page, each with its
// own buy button.
class CEquipmentShop : public ShopScreen {
public:
    // The reply id that isListReply accepts as the answer to listPath; the two must change
    // together.
    static constexpr int kListReply = 48;

    static CEquipmentShop* create();
    static engine::Scene* scene();
    std::string getClassName() const override { return "CEquipmentShop"; }

    CEquipmentMerchandise* card(size_t k) const;

protected:
    friend struct engine::Factory;
    CEquipmentShop() = default;
    Look look() const override;
    PagedGrid::Layout cardLayout() const override;
    std::string listPath() const override { return "/?ct=shop&ac=box_list"; }
    bool isListReply(int id) const override { return id == kListReply; }
    void buildCards(const std::vector<const Json::Value*>& records) override;
    void tap(const engine::Point& point) override;
    void frameStep() override;
};
