/*
 * Declares a screen that keeps two views of the same heroes: m_heroes owns the cards and skills,
 * while m_list deals only with icon placement, selection and dragging. Server traffic comes in
 * three kinds, and a Sent record carries what a reply has to be matched with: the kind, the hero
 * and the repeats so far. Selection works with list positions and level-ups with hero ids, so
 * indexOfHero has to stand between the two. The accessors lend pointers and references for
 * reading; ownership stays with the screen.
 */
#pragma once

#include <json/json.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"
#include "game/castle/heroes/HeroColumnList.h"
#include "game/castle/heroes/HeroGrade_Structrue.h"
#include "game/items/model/PendingReplies.h"

namespace engine {
class HttpResponse;
class LabelTTF;
class ProgressTimer;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

class BasicUILayout;
class CHero;
class CSkillInformation;
class HeroTabRow;
struct IntensifyHero;

// The level-up tab of the hero screens: the hero list, the selected hero's
// values, skills and derived battle values, and the shared experience pool
// spent one level at a time. A hero cannot pass three times the lord level
// (the server refuses with 447) nor level 99.
class CPK_HeroUpgrade : public engine::Layer {
public:
    static constexpr int kPoolReply = 25;
    static constexpr int kLevelUpReply = 26;
    static constexpr int kLevelCapCode = 447;
    static constexpr int kTopLevel = 99;
    // Hero list and pool requests that come back empty are sent again this often.
    static constexpr int kInfoRetries = 3;
    // Tells the player that a hero's level cannot exceed three times the lord's: with a lord at
    // level 20 the limit is 60.
    static constexpr const char* kCapText = "武将等级不能超过主公等级三倍";

    // Values count from 0, so kValueCount equals the number of real labels and sizes
    // m_valueLabels. A new label has to go before it.
    enum Label { kHealth, kAttack, kDefence, kHit, kCritical, kCounter, kDodge, kValueCount };
    // What the upgrade button does for a hero, the pool and the lord level.
    enum class Decision { Send, LordCap, PoolShort, Nothing };

    static CPK_HeroUpgrade* create();
    static engine::Scene* scene();
    ~CPK_HeroUpgrade() override;

    bool init() override;
    std::string getClassName() const override { return "CPK_HeroUpgrade"; }
    void update(float dt) override;

    // Static and fed only by its arguments, so the rule can be checked without building a screen
    // or waiting for a reply.
    static Decision decide(float pool, float needed, int heroLevel, int lordLevel);
    // Attack strength, attack range (%) and attack frequency (%) of a card.
    static void derivedValues(const CHero& hero, float out[3]);

    void GetData(float dt);
    void onRequestCompleted(engine::Node* node, engine::HttpResponse* response);
    void updateHero(int index);
    void upgrade();
    void upgradeComplete();

    void transToEquipmentMenu();
    void transToPowerUpMenu();
    void transToTrainingMenu();

    void ccTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesEnded(const std::vector<engine::Touch*>& touches) override;

    // --- state, for the tests
    bool isReady() const { return m_bReady; }
    float getPool() const { return m_fPool; }
    float getMaxExp() const { return m_fMaxExp; }
    int getSelected() const { return m_list.selected(); }
    // Lends the owning vector. A pointer taken from it dies with its entry, whose destructor also
    // releases the hero card and the skills.
    const std::vector<std::unique_ptr<HeroGrade_Structrue>>& heroes() const { return m_heroes; }
    const HeroColumnList& list() const { return m_list; }
    engine::LabelTTF* getValueLabel(int label) const;
    // An index outside 0 to 2 gives null, and so does a label that has not been made yet; callers
    // have to test the result.
    engine::LabelTTF* getDerivedLabel(int n) const { return n >= 0 && n < 3 ? m_derivedLabels[n] : nullptr; }
    engine::LabelTTF* getNameLabel() const { return m_pName; }
    engine::LabelTTF* getLevelLabel() const { return m_pLevel; }
    engine::LabelTTF* getTypeLabel() const { return m_pType; }
    engine::LabelTTF* getPoolLabel() const { return m_pPoolLabel; }
    engine::LabelTTF* getMaxLabel() const { return m_pMaxLabel; }
    engine::LabelTTF* getNeedLabel() const { return m_pNeedLabel; }
    engine::ProgressTimer* getBar() const { return m_pBar; }
    engine::Sprite* getEffect() const { return m_pEffect; }
    engine::Sprite* getHint() const { return m_pHint; }
    engine::Sprite* getSkillIcon(int n) const { return n >= 0 && n < 2 ? m_skillIcons[n] : nullptr; }
    CSkillInformation* getTooltip() const { return m_pTooltip; }
    HeroTabRow* getTabRow() const { return m_pTabRow; }

protected:
    // Protected, so outside code cannot construct a bare screen; the friend engine::Factory can.
    CPK_HeroUpgrade() = default;
    friend struct engine::Factory;

private:
    enum class Request { HeroList, Pool, LevelUp };
    // What is remembered about one request until its reply arrives. heroId stays 0 for requests
    // that name no hero.
    struct Sent {
        Request kind = Request::HeroList;
        int heroId = 0;
        int retries = 0;
    };

    void buildView();
    // retries is the number of repeats already made, so a first request passes 0.
    void sendInfo(Request kind, int retries);
    void retryInfo(const Sent& sent);
    void onHeroList(const Json::Value& data);
    void onPool(const Json::Value& data);
    void onLevelUp(const Json::Value& root, const Sent& sent);
    void addEntry(const IntensifyHero& record);
    void setPoolDisplay(float barSeconds);
    void switchTo(int tab);
    int indexOfHero(int heroId) const;
    void markUpgradeTutorialDone();

    sqlite3* m_db = nullptr;
    engine::LabelTTF* m_pLoading = nullptr;
    bool m_bReady = false;
    bool m_bLeaving = false;
    BasicUILayout* m_pStrip = nullptr;
    HeroTabRow* m_pTabRow = nullptr;
    float m_fMaxExp = 0.0f;
    float m_fPool = 0.0f;
    // Growing the vector moves the pointers, not the entries, so an entry keeps its address until
    // it is erased.
    std::vector<std::unique_ptr<HeroGrade_Structrue>> m_heroes;
    // One move has to exceed 10 in y before the list notes a drag direction; a step of exactly 10
    // does not.
    HeroColumnList m_list{10.0f};
    engine::Sprite* m_pPortrait = nullptr;
    engine::Sprite* m_skillIcons[2] = {nullptr, nullptr};
    engine::LabelTTF* m_pName = nullptr;
    engine::LabelTTF* m_pType = nullptr;
    engine::LabelTTF* m_pLevel = nullptr;
    engine::LabelTTF* m_valueLabels[kValueCount] = {};
    engine::LabelTTF* m_derivedLabels[3] = {};
    engine::LabelTTF* m_pPoolLabel = nullptr;
    engine::LabelTTF* m_pMaxLabel = nullptr;
    engine::LabelTTF* m_pNeedLabel = nullptr;
    engine::ProgressTimer* m_pBar = nullptr;
    CSkillInformation* m_pTooltip = nullptr;
    engine::Sprite* m_pEffect = nullptr;
    engine::Sprite* m_pHint = nullptr;
    // Kept as an id because a list position could mean another hero once the list is filled again.
    int m_iUpgradedHero = 0;  // hero id of the last level-up
    PendingReplies<Sent> m_pending;
};
