/*
 * Declares a layer whose draw moves through three states, idle, dealing and picking, while the
 * server decides what is dealt and won. Hero list, deal and pick requests share one completion
 * callback, and a Sent record kept in m_pending ties a reply to the request behind it. The
 * screen's data sits in m_heroes, the scrolling list and the card vectors, with labels that show
 * it. The public getters expose this state without changing it.
 */
#pragma once

#include <json/json.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"
#include "game/castle/heroes/HeroColumnList.h"
#include "game/castle/heroes/Hero_Attribute_Structure.h"
#include "game/items/model/PendingReplies.h"
#include "game/ui/dialogs/DDWarningProp.h"

namespace engine {
class HttpResponse;
class LabelTTF;
class MenuItemToggle;
class Ref;
class Scene;
class Sprite;
class Texture2D;
class Touch;
}  // namespace engine

class BasicUILayout;
class CBonusCard;
class HeroTabRow;
struct IntensifyHero;

// The training tab of the hero screens: pick a hero and a currency (20
// prestige or 20 ingots), draw, and the server deals a row of reward cards
// that are shown, turned face down and gathered; the player taps one back and
// the server names the reward, shown on that card and, for a training bonus,
// added to the hero's shown bonuses.
class CHero_Training : public engine::Layer, public DDWarningProp {
public:
    static constexpr int kDealReply = 30;
    static constexpr int kResultReply = 31;
    static constexpr int kPrice = 20;
    static constexpr int kMaxCards = 5;
    static constexpr float kFirstCardX = 334.0f;
    static constexpr float kCardStep = 134.0f;
    static constexpr float kCardY = 296.0f;
    // If slots start at kFirstCardX and advance by kCardStep, five cards stand at x 334, 468, 602,
    // 736 and 870, so 602 is the middle slot. Change the first position or the step and this value
    // has to move with them.
    static constexpr float kGatherX = 602.0f;
    static constexpr float kFlipDelay = 1.5f;
    static constexpr float kClearDelay = 2.0f;
    static constexpr int kInfoRetries = 3;
    // Menu tags are a separate number range from Currency: the toggles carry 67 and 68, while the
    // currency value kept in m_iCurrency is 1 or 2. One must not be passed where the other is
    // expected.
    enum { kTagPrestige = 67, kTagIngots = 68 };
    enum DrawState { kIdle = 0, kDealing = 1, kPicking = 2 };
    enum Currency { kPrestige = 1, kIngots = 2 };
    // Value and bonus labels, in panel order.
    enum Label { kHealth, kAttack, kDefence, kHit, kCritical, kCounter, kDodge, kValueCount };

    static CHero_Training* create();
    static engine::Scene* scene();
    ~CHero_Training() override;

    bool init() override;
    std::string getClassName() const override { return "CHero_Training"; }
    void update(float dt) override;

    void GetData(float dt);
    void onRequestCompleted(engine::Node* node, engine::HttpResponse* response);
    void updateHeroAttribute(int index);
    void SelectGold(engine::Ref* sender);
    void Reshuffle();
    // This and ClearCard take a float because a scheduled callback receives the elapsed time; they
    // match the two delay constants above.
    void FlipCard(float dt);
    void ClearCard(float dt);
    // The warning's button: the ingot top-up.
    void action(int button) override;

    void ccTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesEnded(const std::vector<engine::Touch*>& touches) override;

    static engine::Point cardSlot(int i);

    // --- state, for the tests
    int getDrawState() const { return m_iDrawState; }
    int getCurrency() const { return m_iCurrency; }
    int getSelected() const { return m_list.selected(); }
    int getChosen() const { return m_iChosen; }
    bool hasList() const { return m_bList; }
    // Hands out a reference to the live vector, so entries fetched through it last only as long as
    // the screen keeps its present list.
    const std::vector<std::unique_ptr<Hero_Attribute_Structure>>& heroes() const { return m_heroes; }
    const HeroColumnList& list() const { return m_list; }
    const std::vector<CBonusCard*>& cards() const { return m_cards; }
    const std::vector<engine::Sprite*>& backs() const { return m_backs; }
    CBonusCard* getResultCard() const { return m_pResult; }
    engine::LabelTTF* getValueLabel(int label) const;
    engine::LabelTTF* getBonusLabel(int label) const;
    engine::LabelTTF* getNameLabel() const { return m_pName; }
    engine::LabelTTF* getLevelLabel() const { return m_pLevel; }
    engine::LabelTTF* getPrestigeLabel() const { return m_pPrestige; }
    engine::LabelTTF* getIngotLabel() const { return m_pIngots; }
    engine::LabelTTF* getMessageLabel() const { return m_pMessage; }
    engine::Sprite* getPrestigeHint() const { return m_pHint; }
    engine::MenuItemToggle* getToggle(int tag) const;
    HeroTabRow* getTabRow() const { return m_pTabRow; }

protected:
    CHero_Training() = default;
    // The constructor is protected, so the factory needs friendship to construct the layer.
    friend struct engine::Factory;

private:
    enum class Request { HeroList, Deal, Pick };
    // What a request was about, stored when it is sent. The selected hero and currency can change
    // before the answer arrives, which is why onDeal and onResult receive this record as well as
    // the data.
    struct Sent {
        Request kind = Request::HeroList;
        int heroId = 0;
        int currency = 0;
        int retries = 0;
    };

    void buildView();
    void sendHeroList(int retries);
    void onHeroList(const Json::Value& data);
    void onDeal(const Json::Value& data, const Sent& sent);
    void onResult(const Json::Value& data, const Sent& sent);
    void pick(const engine::Point& point);
    void clearDeal();
    bool dealtKind(int kind) const;
    void showMessage(const std::string& text);
    void setBalances();
    void switchTo(int tab);
    // Translates a server hero id into a position in m_heroes; the two numbers are unrelated and
    // must not be swapped.
    int indexOfHero(int heroId) const;

    engine::LabelTTF* m_pLoading = nullptr;
    bool m_bTabs = true;
    bool m_bLeaving = false;
    BasicUILayout* m_pStrip = nullptr;
    HeroTabRow* m_pTabRow = nullptr;
    std::vector<std::unique_ptr<Hero_Attribute_Structure>> m_heroes;
    HeroColumnList m_list{0.1f};
    // These are raw pointers, so clearing the vector alone frees nothing: each card has to be
    // deleted before its pointer is dropped.
    std::vector<CBonusCard*> m_cards;  // owned
    std::vector<engine::Sprite*> m_backs;
    CBonusCard* m_pResult = nullptr;  // owned
    engine::LabelTTF* m_pName = nullptr;
    engine::LabelTTF* m_pLevel = nullptr;
    engine::LabelTTF* m_pType = nullptr;
    // The empty braces set every pointer to null, so a label not yet built can be told from one
    // that exists.
    engine::LabelTTF* m_valueLabels[kValueCount] = {};
    engine::LabelTTF* m_bonusLabels[kValueCount] = {};
    engine::LabelTTF* m_pPrestige = nullptr;
    engine::LabelTTF* m_pIngots = nullptr;
    engine::LabelTTF* m_pMessage = nullptr;
    engine::Texture2D* m_pBackTexture = nullptr;
    int m_iDrawState = kIdle;
    int m_iCurrency = kPrestige;
    engine::MenuItemToggle* m_toggles[2] = {nullptr, nullptr};
    // -1 means that no card is chosen, since 0 is a valid card index.
    int m_iChosen = -1;
    bool m_bList = false;
    engine::Sprite* m_pHint = nullptr;
    PendingReplies<Sent> m_pending;
};
