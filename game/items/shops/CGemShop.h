/*
 * Declares the gem shop, a ShopScreen with a pop-up that buys. Its overrides cover the way from
 * list request to cards, and from touch to filled pop-up to finished purchase.
 */
#pragma once

#include <string>
#include <vector>

#include "game/items/shops/ShopScreen.h"

class CGemInformation;
class CGemMerchandise;

// The gem shop: nine cards a page; a tap fills the gem pop-up, which buys.
class CGemShop : public ShopScreen {
public:
    // Has to match the id of the reply to listPath, or isListReply turns the list away.
    static constexpr int kListReply = 39;

    static CGemShop* create();
    static engine::Scene* scene();
    std::string getClassName() const override { return "CGemShop"; }

    CGemInformation* getPopUp() const { return m_pPopUp; }
    CGemMerchandise* card(size_t k) const;

protected:
    friend struct engine::Factory;
    CGemShop() = default;
    Look look() const override;
    PagedGrid::Layout cardLayout() const override;
    std::string listPath() const override { return "/?ct=shop&ac=stone"; }
    bool isListReply(int id) const override { return id == kListReply; }
    void buildCards(const std::vector<const Json::Value*>& records) override;
    void makePopUp() override;
    void touchBegan() override;
    void tap(const engine::Point& point) override;
    void frameStep() override;

private:
    // Stays null if the pop-up cannot be created; tap and frameStep then do nothing.
    CGemInformation* m_pPopUp = nullptr;
};
