#pragma once

#include <json/json.h>

#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"
#include "game/ui/widgets/PagedGrid.h"

namespace engine {
class HttpResponse;
class LabelTTF;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

// What every shop shares: the fixed pictures, the tab row, the three
// balances, one list request turned into cards on pages, paging by dragging
// and the switch between the shops. A shop says how it looks, where its list
// comes from, how a record becomes a card, and what a tap and each frame do.
// The ingot top-up joins as one more: its own tab kRecharge, the page marker
// and the privilege button in its look, four to a page, its list path by
// channel, its three list ids, its own last page count (lastPageFor) and its
// ingot label in frameStep.
class ShopScreen : public engine::Layer {
public:
    // The shops a tab leads to, in the order of the tab row.
    enum Tab { kRecharge = 0, kGift, kChest, kItem, kGem, kLimitations };
    // The most cards a list builds.
    static constexpr int kMaxCards = 400;
    static constexpr int kCardZ = 15;

    ~ShopScreen() override;
    bool init() override;

    void GetData(float dt);
    void onRequestCompleted(engine::Node* node, engine::HttpResponse* response);
    // The fixed pictures; the strip and the tab row; the cards of the stored
    // list reply.
    void initialize_Resource();
    void initialize_UI();
    void initialize_Inventory();
    void PageUp();
    void PageDown();
    void ScroolBack();
    void step(float dt);

    void ccTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesEnded(const std::vector<engine::Touch*>& touches) override;

    // Tabs (the names each shop of the family knows them by).
    void transToGoldShop(engine::Ref* sender) { openTab(kRecharge); }
    void transToGiftShop(engine::Ref* sender) { openTab(kGift); }
    void transToEquipmentShopMenu(engine::Ref* sender) { openTab(kChest); }
    void transToEquipmentShop(engine::Ref* sender) { openTab(kChest); }
    void transToShopMenu(engine::Ref* sender) { openTab(kChest); }
    void transToConsumableShopMenu(engine::Ref* sender) { openTab(kItem); }
    void transToGemShopMenu(engine::Ref* sender) { openTab(kGem); }
    void transToGemShop(engine::Ref* sender) { openTab(kGem); }
    void transToTimeLimitedShop(engine::Ref* sender) { comingSoon(sender); }
    void transToHelpMenu(engine::Ref* sender);

    // A new layer of the shop behind a tab (the limitations tab has none).
    static engine::Layer* makeShop(Tab tab);

    // --- state, for the tests
    const std::vector<engine::Node*>& cards() const { return m_cards; }
    const engine::Point& home(size_t k) const { return m_homes[k]; }
    int getPage() const { return m_grid.page(); }
    int getLastPage() const { return m_iLastPage; }
    bool isReady() const { return m_bReady; }
    bool hasData() const { return m_bDataArrived; }
    int getState() const { return m_iState; }
    int getSelected() const { return m_iSelected; }
    int getHighlighted() const { return m_iHighlighted; }
    engine::Sprite* getHighlight() const { return m_pHighlight; }
    engine::Sprite* getPageMarker() const { return m_pPageMarker; }
    engine::Sprite* getTip() const { return m_pTip; }
    const std::vector<engine::Sprite*>& dots() const { return m_dots; }
    engine::LabelTTF* getCoinLabel() const { return m_values[0]; }
    engine::LabelTTF* getPrestigeLabel() const { return m_values[1]; }
    engine::LabelTTF* getIngotLabel() const { return m_values[2]; }
    const Json::Value& lastReply() const { return m_reply; }

protected:
    // One tab button: its picture and where it leads (kLimitations: the
    // message that it is still to come).
    struct TabButton {
        const char* picture;
        float x;
        Tab opens;
    };
    struct Look {
        Tab own = kLimitations;  // shown as a picture instead of a button
        const char* overlay = "ShangCheng_Di_DaDong.png";
        bool priceBoard = true;  // "ShangCheng_BiaoJia.png"
        bool tip = true;         // the purchase tip
        bool pageMarker = false;
        bool privilege = false;  // the VIP privilege button, to help page 4
        const char* highlight = nullptr;
        engine::Point highlightAt;
        int highlightZ = 0;
        float highlightBack = 0.4f;  // the highlight's snap back
        float dragStep = 0.1f;       // a step beyond this starts a drag
        // The tab row; none: the family's row at y 576 without the own tab.
        std::vector<TabButton> tabs;
        float tabY = 576;
        bool centredTabs = false;
    };

    ShopScreen() = default;
    virtual Look look() const = 0;
    virtual PagedGrid::Layout cardLayout() const = 0;
    // The list request; empty: none, the cards are built on the first frame.
    virtual std::string listPath() const = 0;
    virtual bool isListReply(int id) const = 0;
    // The last page index for n records.
    virtual int lastPageFor(int n) const;
    // The records (null without a request) turned into cards with addCard.
    virtual void buildCards(const std::vector<const Json::Value*>& records) = 0;
    virtual void makePopUp() {}
    virtual void touchBegan() {}
    virtual void tap(const engine::Point& point) {}
    virtual void frameStep() {}

    // The records of a list's "data": the elements of an array, or the
    // members "1" to "n" of an object (n its member count); records that
    // are missing or no object are skipped, and no more than kMaxCards.
    static std::vector<const Json::Value*> records(const Json::Value* data);
    // The card joins the list (which holds a reference) at its next home.
    void addCard(engine::Node* card);
    void removeCard(size_t k);
    void clearCards();
    // Every card set at once at its home on the shown page.
    void closeUp();
    int cardAt(const engine::Point& point) const;
    // Lays the page dots and sets the page count from the last page index.
    void setLastPage(int last);
    void showValue(int which, int value);
    // The highlight at once on card k, which becomes selected and highlighted.
    void highlight(int k);
    // The item and gem shops after a purchase: tip, ingots, no highlight.
    void purchaseDone();
    void openTab(Tab tab);
    void comingSoon(engine::Ref* sender);

    PagedGrid m_grid;
    int m_iLastPage = -1;
    std::vector<engine::Node*> m_cards;  // retained
    std::vector<engine::Point> m_homes;
    std::vector<engine::Sprite*> m_dots;
    int m_iSelected = -1;
    int m_iHighlighted = -1;
    engine::Sprite* m_pHighlight = nullptr;
    engine::Sprite* m_pPageMarker = nullptr;
    engine::Sprite* m_pTip = nullptr;
    engine::LabelTTF* m_values[3] = {nullptr, nullptr, nullptr};
    engine::LabelTTF* m_pLoading = nullptr;
    Json::Value m_reply;
    bool m_bReady = false;
    bool m_bDataArrived = false;
    // The balances last shown (those at construction to begin with).
    int m_iShownIngots = 0;
    int m_iShownCoins = 0;

    int m_iState = 0;  // 0 idle, 2 dragging
    float m_fDrag = 0.0f;
    float m_fStep = 0.0f;
    engine::Point m_current;
    engine::Point m_previous;

private:
    void addTabs(const Look& look);
    Look m_look;
};
