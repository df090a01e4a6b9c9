/*
 * Declares the layer behind the gem combining screen, with the state that its list loading, slot
 * filling, combining and paging share. Gem stacks sit in a vector of pointers, while the three
 * slotted gems and the slotted charm are values inside the menu. Replies come in through
 * onRequestCompleted, and m_pending keeps the kind and quality of a combine request for its reply.
 * The touch handlers work with a PagedGrid and the drag fields. The read-only accessors in the
 * middle expose this state without changing it.
 */
#pragma once

#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"
#include "game/items/model/PendingReplies.h"
#include "game/items/model/widgets/CBonuseGem.h"
#include "game/items/model/widgets/CGem.h"
#include "game/ui/widgets/PagedGrid.h"

namespace engine {
class HttpResponse;
class LabelTTF;
class MenuItemImage;
class Scene;
class Sprite;
class Texture2D;
class Touch;
}  // namespace engine

class CConsumableInformation;
class CGemInformation;
class CGemItem;

// Gem combining: three gems of one kind and quality, and a charm if the
// player likes, go into the slots; the server decides whether they become
// one gem of the next quality. The gem stacks fill a paged grid on the right.
class CCombineMenu : public engine::Layer {
public:
    static constexpr int kListReply = 15;
    static constexpr int kCombineReply = 16;
    static constexpr int kCharmCount = 3;
    // Qualities run from 1 to this number and index the rate table directly.
    static constexpr int kRateCount = 10;

    struct Charm {
        CBonuseGem* gem = nullptr;  // owned
        int count = 0;
        engine::LabelTTF* label = nullptr;
    };

    static CCombineMenu* create();
    static engine::Scene* scene();
    ~CCombineMenu() override;

    bool init() override;
    std::string getClassName() const override { return "CCombineMenu"; }

    void GetData(float dt);
    void onRequestCompleted(engine::Node* node, engine::HttpResponse* response);

    void combine_Gem(engine::Ref* sender);
    void transToMosaicMenu(engine::Ref* sender);
    void updateSucecsfulRate();
    void sort_Gem();
    void addGem(int kind, int quality);
    void PageDown();
    void PageUp();
    void ScroolBack();

    void ccTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesEnded(const std::vector<engine::Touch*>& touches) override;

    // --- state, for the tests
    const std::vector<CGemItem*>& stacks() const { return m_stacks; }
    // An index outside 0 to 2 falls back to slot 0, so the reference is valid for whatever n is
    // passed: slot(3) and slot(-1) both give slot 0. A caller can't tell this from a real request
    // for slot 0.
    const CGem& slot(int n) const { return m_slots[n < 0 || n > 2 ? 0 : n]; }
    const CBonuseGem& charmSlot() const { return m_charmSlot; }
    // Uses the same fallback as slot(): an index outside 0 to 2 yields the first charm.
    const Charm& charm(int n) const { return m_charms[n < 0 || n >= kCharmCount ? 0 : n]; }
    // Returns 0 for a quality outside 1 to 10, so a zero may mean either no rate or a quality out
    // of range. rate(10) reads the last element of the table.
    int rate(int quality) const { return quality >= 1 && quality <= kRateCount ? m_rates[quality] : 0; }
    int getBonus() const { return m_iBonus; }
    bool isReady() const { return m_bReady; }
    bool isCombining() const { return m_bCombining; }
    bool isRefillPending() const { return m_bRefill; }
    int getPage() const { return m_grid.page(); }
    engine::LabelTTF* getRateLabel() const { return m_pRateLabel; }
    engine::Sprite* getResult() const { return m_pResult; }
    engine::Sprite* getMissingTip() const { return m_pMissingTip; }
    engine::Sprite* getSuccessTip() const { return m_pSuccessTip; }
    engine::Sprite* getFailureTip() const { return m_pFailureTip; }
    engine::Sprite* getSlotSprite(int n) const;
    engine::Sprite* getCharmSprite(int n) const;
    engine::MenuItemImage* getCombineButton() const { return m_pCombineButton; }
    engine::MenuItemImage* getInlayTab() const { return m_pInlayTab; }
    CGemInformation* getGemPanel() const { return m_pGemPanel; }
    CConsumableInformation* getCharmPanel() const { return m_pCharmPanel; }
    bool hasData() const { return m_bDataArrived; }
    // Being static, this asks a freshly built grid for the cell on page 0, so the result does not
    // follow the page that a live menu has turned to.
    static engine::Point stackHome(int i) { return grid().home(i, 0); }

protected:
    CCombineMenu() = default;
    // The constructor is protected, so outside code can't build a menu directly; the factory needs
    // this friendship to reach it.
    friend struct engine::Factory;

private:
    // Travels with a combine request and is handed to onCombined, so the outcome is tied to the
    // kind and quality that were sent and not to whatever the slots hold by then.
    struct CombineRequest {
        int kind = 0;
        int quality = 0;
    };
    static PagedGrid grid();

    void onList(const Json::Value& data);
    void onCombined(int code, const CombineRequest& request);
    void takeFromStack(int index);
    void fillSlots(int index, int count, int firstSlot);
    void returnSlotted(int count);
    void clearSlot(int n);
    void showSlot(int n, bool shown);
    int stackAt(const engine::Point& point) const;
    int stackOf(int kind, int quality) const;
    CGemItem* newStack(int id, int kind, int quality, int count);
    void removeStack(int index);
    void touchCharms(const engine::Point& point);
    engine::Texture2D* gemTexture(int kind, int quality) const;

    sqlite3* m_db = nullptr;
    CGem m_slots[3];
    CBonuseGem m_charmSlot;
    engine::Sprite* m_slotSprites[3] = {nullptr, nullptr, nullptr};
    engine::Sprite* m_pCharmSlotSprite = nullptr;
    engine::Sprite* m_pResult = nullptr;
    std::vector<CGemItem*> m_stacks;
    std::vector<engine::Point> m_homes;
    std::vector<engine::Sprite*> m_pageFrames;
    Charm m_charms[kCharmCount];
    // Has one element more than there are qualities, because quality itself is the index. Element
    // 0 exists but rate() never returns it.
    int m_rates[kRateCount + 1] = {};
    int m_iBonus = 0;
    bool m_bReady = false;
    // Separate from m_bReady, and each has its own accessor, so keep the two in step with care
    // when changing when the button may act.
    bool m_bCombining = false;  // from the request until its outcome has been shown
    bool m_bRefill = false;
    bool m_bDataArrived = false;
    bool m_bSlotsBuilt = false;

    PagedGrid m_grid;
    int m_iDragState = 0;
    engine::Point m_lastPoint;
    float m_fStep = 0.0f;
    float m_fDragSum = 0.0f;
    long long m_touchStartMillis = 0;

    std::map<int, std::vector<engine::Texture2D*>> m_gemTextures;
    engine::Texture2D* m_pFrameTexture = nullptr;
    CGemInformation* m_pGemPanel = nullptr;
    CConsumableInformation* m_pCharmPanel = nullptr;
    engine::LabelTTF* m_pLoading = nullptr;
    engine::LabelTTF* m_pRateLabel = nullptr;
    engine::Sprite* m_pPageMarker = nullptr;
    engine::Sprite* m_pMissingTip = nullptr;
    engine::Sprite* m_pSuccessFlash = nullptr;
    engine::Sprite* m_pSuccessTip = nullptr;
    engine::Sprite* m_pFailureTip = nullptr;
    engine::MenuItemImage* m_pCombineButton = nullptr;
    engine::MenuItemImage* m_pInlayTab = nullptr;

    PendingReplies<CombineRequest> m_pending;
};
