/*
 * Declares a scene layer that holds a hero list, one server proposal and the labels that show
 * both. It also implements DDWarningProp, so a warning dialog can report back through action().
 * Requests are tracked in m_pending as Sent records, and onProposal and onSaved take such a
 * record, so a reply is handled with the hero it was sent for. The proposal's numbers live in
 * m_proposed and m_fProposedGrade, apart from the labels.
 */
#pragma once

#include <json/json.h>

#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"
#include "game/castle/heroes/HeroColumnList.h"
#include "game/items/model/PendingReplies.h"
#include "game/ui/dialogs/DDWarningProp.h"

namespace engine {
// These types appear below only as pointers, so forward declarations are enough and includers do
// not pull in the engine headers.
class HttpResponse;
class LabelTTF;
class Menu;
class MenuItemImage;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

class BasicUILayout;
class CHero;
class HeroTabRow;

// The re-roll screen of a hero's five base values: for 250 ingots the server
// proposes new health, attack, defence, hit and dodge and a new grade value,
// shown beside the current ones with their differences; the player saves
// them or keeps the old ones. Reached only through its own scene().
class CHero_PowerUpMenu : public engine::Layer, public DDWarningProp {
public:
    static constexpr int kProposalReply = 27;
    static constexpr int kSavedReply = 28;
    static constexpr int kIngotPrice = 250;
    static constexpr int kKnifePrice = 25000;
    static constexpr int kInfoRetries = 3;
    static constexpr float kSlideSeconds = 0.25f;
    // The numbers are fixed explicitly rather than left to the compiler. m_iCurrency stores one of
    // them as a plain int and starts at kIngots.
    enum Currency { kKnifeCoins = 1, kIngots = 2 };
    // Rows of the value, proposal and difference columns.
    enum Row { kHealth, kAttack, kDefence, kHit, kCritical, kCounter, kDodge, kRowCount };

    static CHero_PowerUpMenu* create();
    static engine::Scene* scene();
    // m_heroes holds raw owning pointers, which the vector does not free by itself, so they have
    // to be given up explicitly.
    ~CHero_PowerUpMenu() override;

    bool init() override;
    std::string getClassName() const override { return "CHero_PowerUpMenu"; }
    void update(float dt) override;

    // "平庸" below 100, "优秀" below 105, "卓越" below 110, "完美" from 110.
    static const char* gradeText(float gradeValue);

    void GetData(float dt);
    void onRequestCompleted(engine::Node* node, engine::HttpResponse* response);
    void update_HeroInfo(int index);
    void powerUp();
    void confirm();
    void cancle();
    void action(int button) override;

    void ccTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesEnded(const std::vector<engine::Touch*>& touches) override;

    // --- state, for the tests
    bool isReady() const { return m_bReady; }
    bool isDeciding() const { return m_bDecision; }
    int getSelected() const { return m_list.selected(); }
    // Hands out the screen's own vector, not a copy. The pointers in it stay the property of the
    // screen, so callers must not free them.
    const std::vector<CHero*>& heroes() const { return m_heroes; }
    const HeroColumnList& list() const { return m_list; }
    engine::LabelTTF* getValueLabel(int row) const { return label(m_valueLabels, row); }
    engine::LabelTTF* getProposedLabel(int row) const { return label(m_proposedLabels, row); }
    engine::LabelTTF* getDifferenceLabel(int row) const { return label(m_differenceLabels, row); }
    engine::LabelTTF* getNameLabel() const { return m_pName; }
    engine::LabelTTF* getLevelLabel() const { return m_pLevel; }
    engine::LabelTTF* getGradeLabel() const { return m_pGrade; }
    engine::Menu* getWashMenu() const { return m_pWashMenu; }
    engine::Menu* getSaveMenu() const { return m_pSaveMenu; }
    engine::Menu* getCancelMenu() const { return m_pCancelMenu; }
    engine::MenuItemImage* getSaveItem() const { return m_pSaveItem; }
    engine::MenuItemImage* getCancelItem() const { return m_pCancelItem; }
    HeroTabRow* getTabRow() const { return m_pTabRow; }

protected:
    // Kept from outside callers, with Factory as a friend, so instances come from create() and not
    // from a plain new elsewhere.
    CHero_PowerUpMenu() = default;
    friend struct engine::Factory;

private:
    enum class Request { HeroList, Wash, Save };
    // What is remembered about a request until its reply comes. The defaults describe a first hero
    // list request: no hero and no retries yet.
    struct Sent {
        Request kind = Request::HeroList;
        int heroId = 0;
        int retries = 0;
    };

    // Bounds check shared by the three row getters. kRowCount follows seven rows and so equals 7:
    // rows 0 to 6 give their slot, while -1 or 7 gives null.
    static engine::LabelTTF* label(engine::LabelTTF* const* labels, int row) {
        return row >= 0 && row < kRowCount ? labels[row] : nullptr;
    }
    void buildView();
    void sendHeroList(int retries);
    void onHeroList(const Json::Value& data);
    void onProposal(const Json::Value& root, const Sent& sent);
    void onSaved(const Sent& sent);
    void slideBack();
    void emptyProposal();
    void switchTo(int tab);
    int indexOfHero(int heroId) const;
    void clearHeroes();

    std::vector<CHero*> m_heroes;  // owned
    HeroColumnList m_list{10.0f};
    engine::LabelTTF* m_pLoading = nullptr;
    bool m_bReady = false;
    bool m_bLeaving = false;
    BasicUILayout* m_pStrip = nullptr;
    HeroTabRow* m_pTabRow = nullptr;
    // Starts true, so isDeciding() reports true on a newly made screen.
    bool m_bDecision = true;
    engine::LabelTTF* m_pName = nullptr;
    engine::LabelTTF* m_pLevel = nullptr;
    engine::LabelTTF* m_pGrade = nullptr;
    // The empty braces set all seven slots to null, so a getter called before the labels are built
    // returns null and not a stray pointer.
    engine::LabelTTF* m_valueLabels[kRowCount] = {};
    int m_proposed[kRowCount] = {};
    float m_fProposedGrade = 0.0f;
    int m_iProposalHero = 0;  // the hero id the shown proposal is for
    int m_iCurrency = kIngots;
    engine::LabelTTF* m_proposedLabels[kRowCount] = {};
    engine::LabelTTF* m_differenceLabels[kRowCount] = {};
    engine::Sprite* m_pKnifeHint = nullptr;
    engine::Sprite* m_pIngotHint = nullptr;
    engine::MenuItemImage* m_pSaveItem = nullptr;
    engine::MenuItemImage* m_pCancelItem = nullptr;
    engine::Menu* m_pWashMenu = nullptr;
    engine::Menu* m_pSaveMenu = nullptr;
    engine::Menu* m_pCancelMenu = nullptr;
    PendingReplies<Sent> m_pending;
};
