/*
 * Declares the item shop as a ShopScreen whose overrides supply the look, the list request, the
 * cards and the pop-up. The list path and the reply id belong together: isListReply accepts
 * kListReply and no other id.
 */
#pragma once

#include <string>
#include <vector>

#include "game/items/shops/ShopScreen.h"

class CConsumableInformation;
class CConsumableMerchandise;

// The item shop: nine cards a page; a tap fills the item pop-up, which buys.
class CConsumableShop : public ShopScreen {
public:
    static constexpr int kListReply = 41;

    static CConsumableShop* create();
    static engine::Scene* scene();
    std::string getClassName() const override { return "CConsumableShop"; }

    CConsumableInformation* getPopUp() const { return m_pPopUp; }
    CConsumableMerchandise* card(size_t k) const;

protected:
    friend struct engine::Factory;
    CConsumableShop() = default;
    Look look() const override;
    PagedGrid::Layout cardLayout() const override;
    std::string listPath() const override { return "/?ct=shop&ac=special"; }
    bool isListReply(int id) const override { return id == kListReply; }
    void buildCards(const std::vector<const Json::Value*>& records) override;
    void makePopUp() override;
    void touchBegan() override;
    void tap(const engine::Point& point) override;
    void frameStep() override;

private:
    // Null until makePopUp succeeds; as a child of the layer the pop-up is kept alive by the scene
    // tree, not by this pointer.
    CConsumableInformation* m_pPopUp = nullptr;
};
