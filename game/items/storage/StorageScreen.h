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

// What the three storage bags share: the fixed pictures, the tabs, the
// balances, one list request turned into cards on three pages of 8 x 3, and
// paging by dragging. A bag says where its cards go and what a tap and each
// frame do.
class StorageScreen : public engine::Layer {
public:
    static constexpr int kPages = 3;
    static constexpr int kPerPage = 24;
    static constexpr float kPageWidth = 788.0f;
    static constexpr int kPopUpZ = 50;

    ~StorageScreen() override;
    bool init() override;

    void GetData(float dt);
    void onRequestCompleted(engine::Node* node, engine::HttpResponse* response);
    void PageDown();
    void PageUp();
    void ScroolBack();
    // Cards, frames and the highlight to their homes in the time.
    void settle(float duration);
    void step(float dt);

    void ccTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesEnded(const std::vector<engine::Touch*>& touches) override;

    // --- state, for the tests
    const std::vector<engine::Node*>& cards() const { return m_cards; }
    const engine::Point& home(size_t k) const { return m_homes[k]; }
    int getPage() const { return m_grid.page(); }
    bool isReady() const { return m_bReady; }
    bool hasData() const { return m_bDataArrived; }
    int getSelected() const { return m_iSelected; }
    int getHighlighted() const { return m_iHighlighted; }
    engine::Sprite* getHighlight() const { return m_pHighlight; }
    engine::Sprite* getPageMarker() const { return m_pPageMarker; }
    engine::LabelTTF* getCoinLabel() const { return m_values[0]; }
    engine::LabelTTF* getPrestigeLabel() const { return m_values[1]; }
    engine::LabelTTF* getIngotLabel() const { return m_values[2]; }
    const std::vector<engine::Sprite*>& frames() const { return m_frames; }
    // Card k's rest point while page 0 is shown.
    engine::Point cardHome(int k) const { return m_grid.home(k, 0); }

protected:
    struct Look {
        const char* ownTab;  // at (x, 601)
        float ownTabX;
        const char* tabs[2];  // at y 604
        float tabX[2];
        int strip;       // z-order of the navigation strip
        int overlay;     // z-order of "CangKu_DaDong.png"
        bool centred;    // cards and highlight by their centre
        float backTime;  // snap back
    };

    StorageScreen() = default;
    virtual Look look() const = 0;
    virtual PagedGrid::Layout cardLayout() const = 0;
    // The bags' grid: 8 x 3 cards 98 by 99 apart, three pages, a 20-unit drag.
    static PagedGrid::Layout bagLayout(const engine::Point& first);
    virtual const char* listPath() const = 0;
    virtual int listReply() const = 0;
    // Builds the cards of the list reply's data.
    virtual void buildCards(const Json::Value& data) = 0;
    virtual void makePopUp() = 0;
    virtual void hidePopUp() = 0;
    virtual void tap(const engine::Point& point) = 0;
    virtual void frameStep() {}
    virtual void switchTo(int tab) = 0;
    virtual void moveExtras(float dx) {}
    virtual void settleExtras(float duration) {}

    // The card joins the list (which holds a reference) at its home.
    void addCard(engine::Node* card, int z);
    void removeCard(size_t k);
    // Every card set at once on its cell of the current page.
    void layOut(const engine::Point& first, float rowStep);
    int cardAt(const engine::Point& point) const;
    void highlight(int k);
    void showValues();
    // The list capped at what three pages hold.
    int capped(int count) const;
    void tab0(engine::Ref* sender) { onTab(0); }
    void tab1(engine::Ref* sender) { onTab(1); }
    void onTab(int tab);

    PagedGrid m_grid;
    std::vector<engine::Node*> m_cards;  // retained
    std::vector<engine::Point> m_homes;
    std::vector<engine::Sprite*> m_frames;
    std::vector<engine::Point> m_frameHomes;
    int m_iSelected = -1;
    int m_iHighlighted = -1;
    engine::Sprite* m_pHighlight = nullptr;
    engine::Sprite* m_pPageMarker = nullptr;
    engine::LabelTTF* m_values[3] = {nullptr, nullptr, nullptr};
    engine::LabelTTF* m_pLoading = nullptr;
    bool m_bReady = false;
    bool m_bDataArrived = false;
    bool m_bEquipmentDrag = false;  // steps outside the band count too

    int m_iState = 0;  // 0 idle, 2 dragging
    float m_fDrag = 0.0f;
    float m_fStep = 0.0f;
    engine::Point m_current;
    engine::Point m_previous;
};

// Opens a new scene holding the layer (null: an empty scene).
void showStorage(engine::Layer* layer);
