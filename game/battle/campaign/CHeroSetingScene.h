#pragma once

#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "game/battle/campaign/heroAvatar.h"
#include "game/core/records/hero_data.h"

namespace engine {
class LabelTTF;
class MenuItemImage;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

class skillInfoView;

// The hero lineup of the chosen city: the heroes the player owns (reply 21)
// in a list, the leader card and four slots from the stage record. A hero
// moves from the list to the leader or a slot, and a slot's hero back to the
// list; the selected hero's differences show in colour. The X button saves
// (reply 22) and opens the stage menu again. scene() registers the screen in
// DataModel (scene id 4); the destructor clears that.
class CHeroSetingScene : public engine::Layer {
public:
    static constexpr int kSlotCount = 4;
    static constexpr int kTopZ = 320;
    static constexpr int kCardZ = 7;
    static constexpr int kMovedZ = 250;  // cards moved by the player, slot labels
    static constexpr int kListTag = 100;
    static constexpr int kSkillIconTag = 500;  // leader skill icons: skill id + 500
    static constexpr int kLoadTotal = 1;
    static constexpr const char* kBackground = "PeiZhi_bj.jpg";

    // The labels of a slot.
    enum SlotLabel { kSlotName, kSlotAttack, kSlotDefence, kSlotHit };

    static engine::Scene* scene();
    static CHeroSetingScene* create();

    bool init() override;
    std::string getClassName() const override { return "CHeroSetingScene"; }

    // Routed replies 21 and 22 while this screen is registered in DataModel
    // (scene id 4).
    virtual void showRecv(const char* text);

    void loadingData();
    void loadingCallBack(engine::Ref* texture);
    void drawScene();
    // The X button: saves the lineup.
    void backButton(engine::Ref* sender);

    void updateHeroInfo(const HeroRecord& record);
    void updateHeroSkill(const engine::Point& point);
    void compareDifference();
    void revert();
    void updateHeroList();

    void ccTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesEnded(const std::vector<engine::Touch*>& touches) override;

    // Design positions: list card i (from 0), slot k (1-4), the leader card.
    static engine::Point listPosition(int i);
    static engine::Point slotCentre(int k);
    static engine::Point leaderPosition();
    // The text of a difference: "+%.2f" / "%.2f" (attack) or "+%.1f%%" /
    // "%.1f%%" (percentages) beyond 0.1 either way, else "0%".
    static std::string differenceText(float value, bool percent);

    // --- state and parts, for the host and the tests (null until made)
    // h1 (the leader) to h5 (slot 4) as the save sends them.
    int getLineupId(int n) const;
    const std::vector<hero_data::_class_hero>& getOwnedHeroes() const { return m_owned; }
    int getLoadCount() const { return m_iLoadCount; }
    bool isDrawn() const { return m_bDrawn; }
    heroAvatar* getLeaderCard() const { return m_pLeader; }
    heroAvatar* getSlotCard(int k) const;
    engine::Rect getSlotRect(int k) const;
    engine::LabelTTF* getSlotLabel(int k, SlotLabel label) const;
    const std::vector<heroAvatar*>& getListCards() const { return m_listCards; }
    engine::Layer* getListLayer() const { return m_pListLayer; }
    int getHitIndex() const { return m_iHitIndex; }
    int getHighlightedIndex() const { return m_iHighlighted; }
    bool isSelecting() const { return m_bSelecting; }
    engine::LabelTTF* getLeaderName() const { return m_pLeaderName; }
    engine::LabelTTF* getLeaderLevel() const { return m_pLeaderLevel; }
    engine::LabelTTF* getLeaderText() const { return m_pLeaderText; }
    engine::LabelTTF* getLeaderAttack() const { return m_pLeaderAttack; }
    engine::LabelTTF* getLeaderSkillName(int i) const;
    engine::Sprite* getLeaderSkillIcon(int i) const;
    engine::Node* getDetailPanel() const { return m_pPanel; }
    engine::LabelTTF* getPanelName() const { return m_pPanelName; }
    engine::LabelTTF* getPanelLevel() const { return m_pPanelLevel; }
    engine::LabelTTF* getPanelSkillName(int i) const;
    engine::LabelTTF* getPanelCooldown(int i) const;
    engine::Sprite* getPanelSkillIcon(int i) const;
    skillInfoView* getSkillTooltip() const { return m_pTooltip; }
    engine::Sprite* getLoading() const { return m_pLoading; }
    engine::MenuItemImage* getBackButton() const { return m_pBack; }

protected:
    friend struct engine::Factory;
    CHeroSetingScene() = default;
    ~CHeroSetingScene() override;

private:
    struct Slot {
        heroAvatar* card = nullptr;
        engine::Rect rect;
        engine::LabelTTF* labels[4] = {};
    };

    void promptTutorial();
    void drawLeader(const HeroRecord& record, int zOrder);
    void setLeaderSkills(const HeroRecord& record);
    void drawPanel();
    heroAvatar* addListCard(const HeroRecord& record, int id, int zOrder);
    void placeInSlot(int k, const HeroRecord& record, int id, int zOrder);
    void emptySlot(int k);
    void showSlotValues(Slot& slot, const heroAvatar::Values* values);
    heroAvatar* selectedCard() const;
    void removeListCard(int id);
    void touchEnded(const engine::Point& end);
    static engine::Point firstTouch(const CHeroSetingScene* layer, const std::vector<engine::Touch*>& touches,
                                    bool& found);

    engine::Sprite* m_pLoading = nullptr;
    int m_ids[5] = {};
    std::vector<hero_data::_class_hero> m_owned;
    int m_iLoadCount = 0;
    bool m_bDrawn = false;
    heroAvatar* m_pLeader = nullptr;
    engine::Size m_slotSize;
    engine::Layer* m_pListLayer = nullptr;
    std::vector<heroAvatar*> m_listCards;
    engine::Point m_touchBegin;
    int m_iHitIndex = -1;
    int m_iHighlighted = -1;
    bool m_bSelecting = false;
    Slot m_slots[kSlotCount];
    engine::LabelTTF* m_pLeaderName = nullptr;
    engine::LabelTTF* m_pLeaderLevel = nullptr;
    engine::LabelTTF* m_pLeaderText = nullptr;
    engine::LabelTTF* m_pLeaderAttack = nullptr;
    engine::LabelTTF* m_pLeaderSkillNames[2] = {};
    engine::Sprite* m_pLeaderSkillIcons[2] = {};
    engine::Node* m_pPanel = nullptr;
    engine::LabelTTF* m_pPanelName = nullptr;
    engine::LabelTTF* m_pPanelLevel = nullptr;
    engine::Sprite* m_pPanelSkillIcons[2] = {};
    engine::LabelTTF* m_pPanelSkillNames[2] = {};
    engine::LabelTTF* m_pPanelCooldowns[2] = {};
    skillInfoView* m_pTooltip = nullptr;
    engine::MenuItemImage* m_pBack = nullptr;
};
