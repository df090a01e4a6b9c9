#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"
#include "game/items/model/ItemKinds.h"
#include "game/items/model/PendingReplies.h"
#include "game/ui/widgets/HeroTabRow.h"

namespace engine {
class HttpResponse;
class LabelTTF;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

class BasicUILayout;
class CEquipmentInfomation;
class CHeroInfomation;
class CItem;

// The hero equipment screen: the strip of heroes, the selected hero's panel
// and five slots, and the paged bag of up to 60 pieces. A tapped bag piece
// opens the equip pop-up and shows how each stat would change; a tapped slot
// the unequip pop-up. Their buttons come back as "EquipmentITEM" and
// "UnEquipmentITEM"; the screen sends the request and redraws from the reply.
class CEquipmentMenu : public engine::Layer {
public:
    static constexpr int kBagCapacity = 60;
    static constexpr int kPageSize = 10;
    static constexpr int kLastPage = 5;
    static constexpr float kPageWidth = 464.0f;
    static constexpr int kPopUpZ = 50;
    static constexpr int kHeroListReply = 7;
    static constexpr int kBagReply = 8;
    static constexpr int kEquipReply = 9;

    enum DragState { kNoDrag = 0, kDragBag = 2, kDragHeroesLeft = 4, kDragHeroesRight = 5 };
    // Stat labels, in panel order.
    enum Label { kHealth, kAttack, kDefence, kHit, kCritical, kCounter, kDodge, kLabelCount };

    static CEquipmentMenu* create();
    static engine::Scene* scene();
    ~CEquipmentMenu() override;

    bool init() override;
    std::string getClassName() const override { return "CEquipmentMenu"; }

    void GetData(float dt);
    void request_HeroInfo();
    void onRequestCompleted(engine::Node* node, engine::HttpResponse* response);

    // Shows hero i (ignored when there is no such hero).
    void updateHero(int i);
    // The changes equipping bag piece `bagIndex` into its slot would make,
    // shown on the stat labels; in the order of itemkinds::Stat.
    void compareDifference();
    static void statDifferences(const CItem& piece, const CItem* worn, sqlite3* db, int out[itemkinds::kStatCount]);
    void sortInventory();

    void onEquipItem(engine::Ref* object);
    void onUnEquipItem(engine::Ref* object);

    void PageDown();
    void PageUp();
    void ScroolBack();

    // Tabs: 101 level-up, 102 timed experience (after 0.5 s), 103 training.
    void transtMenu(int tag);
    void doDelay(float dt);
    void transToTrainingMenu();

    void ccTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    // A tap at a design point, as a touch that ends where it began.
    void tapAt(const engine::Point& point);

    // --- state, for the tests
    const std::vector<CHeroInfomation*>& heroes() const { return m_heroes; }
    const std::vector<CItem*>& bag() const { return m_bag; }
    CItem* slotItem(int n) const { return n >= 0 && n < itemkinds::kSlotCount ? m_slotItems[n] : nullptr; }
    static engine::Point slotCentre(int n);
    static engine::Point bagHome(int j);
    int getSelectedHero() const { return m_iSelectedHero; }
    int getSelectedBag() const { return m_iSelectedBag; }
    int getTouchedBag() const { return m_iTouchedBag; }
    int getTouchedSlot() const { return m_iTouchedSlot; }
    int getPage() const { return m_iPage; }
    bool hasData() const { return m_bDataArrived; }
    CEquipmentInfomation* getEquipPopUp() const { return m_pEquipPopUp; }
    CEquipmentInfomation* getUnequipPopUp() const { return m_pUnequipPopUp; }
    engine::LabelTTF* getStatLabel(int label) const;
    engine::LabelTTF* getDerivedLabel(int n) const;
    engine::LabelTTF* getNameLabel() const { return m_pName; }
    engine::LabelTTF* getTypeLabel() const { return m_pType; }
    engine::LabelTTF* getLevelLabel() const { return m_pLevel; }
    engine::Sprite* getHeroHighlight() const { return m_pHeroHighlight; }
    engine::Sprite* getBagHighlight() const { return m_pBagHighlight; }
    HeroTabRow* getTabRow() const { return m_pTabRow; }
    BasicUILayout* getStrip() const { return m_pStrip; }
    float getDerived(int n) const { return n >= 0 && n < 3 ? m_derived[n] : 0.0f; }

protected:
    CEquipmentMenu() = default;
    friend struct engine::Factory;

private:
    struct EquipRequest {
        bool unequip = false;
        int heroId = 0;
        int slot = -1;
        int pieceId = 0;  // the bag piece (equip) or the slot piece (unequip)
    };

    void buildView();
    void onHeroList(const Json::Value& data);
    void onBag(const Json::Value& data);
    void onEquipped(const Json::Value& root, const EquipRequest& request);
    void runTutorialPrompts();
    void addHeroIcon(int i);
    void showPopUp(CEquipmentInfomation* popUp, const CItem& piece);
    void setStatLabel(int label, int value, bool difference);
    void setHeroStats(const CHeroInfomation& hero);
    int heroIndexById(int heroId) const;
    int bagIndexById(int pieceId) const;
    void removeBagPiece(int j);
    void appendToBag(CItem* piece);
    void endBagDrag();
    // Pieces and page frames to their places over this time, the highlight
    // onto the selected piece.
    void moveBagHome(float seconds);
    void endHeroDrag();
    void moveHeroStrip(float dx);
    void placeHeroHighlight();

    sqlite3* m_db = nullptr;
    std::vector<CHeroInfomation*> m_heroes;  // retained
    std::vector<engine::Sprite*> m_heroFrames;
    int m_iSelectedHero = -1;
    std::vector<CItem*> m_bag;  // owned, one reference each
    std::vector<engine::Sprite*> m_pageFrames;
    int m_iPage = 0;
    int m_iSelectedBag = -1;
    int m_iTouchedBag = -1;
    CItem* m_slotItems[itemkinds::kSlotCount] = {nullptr, nullptr, nullptr, nullptr, nullptr};  // owned
    int m_iTouchedSlot = -1;
    CEquipmentInfomation* m_pEquipPopUp = nullptr;
    CEquipmentInfomation* m_pUnequipPopUp = nullptr;

    int m_iDragState = kNoDrag;
    engine::Point m_touchStart;
    engine::Point m_lastPoint;
    float m_fStepX = 0.0f;
    float m_fStepY = 0.0f;
    float m_fDragSum = 0.0f;
    long long m_touchStartMillis = 0;
    bool m_bTapHitPiece = false;

    engine::LabelTTF* m_statLabels[kLabelCount] = {};
    engine::LabelTTF* m_derivedLabels[3] = {};
    engine::LabelTTF* m_pName = nullptr;
    engine::LabelTTF* m_pType = nullptr;
    engine::LabelTTF* m_pLevel = nullptr;
    int m_shownStats[kLabelCount] = {};
    float m_derived[3] = {};

    engine::Sprite* m_pHeroHighlight = nullptr;
    engine::Sprite* m_pBagHighlight = nullptr;
    engine::Sprite* m_pPageMarker = nullptr;
    engine::Sprite* m_pLevelTip = nullptr;
    engine::LabelTTF* m_pLoading = nullptr;
    HeroTabRow* m_pTabRow = nullptr;
    BasicUILayout* m_pStrip = nullptr;
    bool m_bDataArrived = false;
    bool m_bLeaving = false;  // its parts are gone; late replies are dropped
    int m_iPendingTag = 0;

    PendingReplies<EquipRequest> m_pending;
};
