/*
 * Keeps the lord's panel in step with the server: requests go out through sendInfo() and
 * sendAchievements(), and their replies meet in onRequestCompleted(). Most player values live in
 * the game's globals; the layer itself holds the experience, the last reply, the achievement
 * records and pointers to its widgets. The table reads the records in place, so it must be removed
 * before they change or die.
 */
#pragma once

#include <json/json.h>

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"
#include "game/castle/achievements/AchievementVO.h"

namespace engine {
class HttpResponse;
class LabelTTF;
class MenuItemToggle;
class ProgressTimer;
class Scene;
class Sprite;
}  // namespace engine
class AchievementTable;

// The lord's panel: name, levels, currencies, prestige, experience, action
// points with the time to the next one, arena fights, and the list of the
// campaign or arena achievements. It refreshes the player state from the
// server, and asks again every second while an action point is due.
class CPlayerMenu : public engine::Layer {
public:
    // Reply ids, matched against the id read from the reply's envelope; others are only logged.
    static constexpr int kInfoReplyId = 6;
    static constexpr int kAchievementReplyId = 43;
    static constexpr int kUpgradeReplyId = 10003;
    // Tags of the two tab items, also used as the value of m_iShownTab.
    static constexpr int kCampaignTab = 100;
    static constexpr int kArenaTab = 101;
    static constexpr float kTickInterval = 1.0f;
    // The experience figures (31) lie above their bar, which is added at kLabelZ (30).
    enum { kLabelZ = 30, kExpZ = 31, kPortraitZ = 31, kStripZ = 31, kTabZ = 40, kLoadingZ = 50, kTestButtonZ = 7 };

    static engine::Scene* scene();
    static CPlayerMenu* create();
    ~CPlayerMenu() override;

    std::string getClassName() const override { return "CPlayerMenu"; }

    // Scheduled once by init(); the tabs send nothing until it has run.
    void GetData(float dt);
    void onRequestCompleted(engine::Node* node, engine::HttpResponse* response);
    void initResource();
    void initUI();
    void showAchievement_TD(engine::Ref* sender);
    void showAchievement_PK(engine::Ref* sender);
    // Replaces the whole table, also when the new list belongs to the tab already shown.
    void showAchievement(const Json::Value& data);
    // Runs each kTickInterval and ends with CountDown(), which may send a request.
    void updateTime(float dt);
    void CountDown();
    void quickWin(engine::Ref* sender);

    // "%d" above 9, else "0%d".
    static std::string twoDigits(int value);
    // Experience as a share of the next level's, 0..100; 0 when that is 0.
    static float expPercent(float exp, float next);

    // --- for the tests
    bool isDataRequested() const { return m_bDataRequested; }
    // Null until initResource() has run, like the other label getters.
    engine::LabelTTF* getNameLabel() const { return m_pName; }
    engine::LabelTTF* getVipLabel() const { return m_pVip; }
    engine::LabelTTF* getLevelLabel() const { return m_pLevel; }
    engine::LabelTTF* getPrestigeLabel() const { return m_pPrestige; }
    engine::LabelTTF* getKnifeLabel() const { return m_pKnife; }
    engine::LabelTTF* getIngotLabel() const { return m_pIngot; }
    engine::LabelTTF* getExpLabel() const { return m_pExp; }
    engine::LabelTTF* getExpNextLabel() const { return m_pExpNext; }
    engine::ProgressTimer* getExpBar() const { return m_pExpBar; }
    engine::LabelTTF* getActionLabel() const { return m_pAction; }
    engine::LabelTTF* getHoursLabel() const { return m_pHours; }
    engine::LabelTTF* getMinutesLabel() const { return m_pMinutes; }
    engine::LabelTTF* getSecondsLabel() const { return m_pSeconds; }
    engine::LabelTTF* getFightsLabel() const { return m_pFights; }
    // Null until a full info reply names a known sex.
    engine::Sprite* getPortrait() const { return m_pPortrait; }
    engine::MenuItemToggle* getCampaignTab() const { return m_pCampaignTab; }
    engine::MenuItemToggle* getArenaTab() const { return m_pArenaTab; }
    engine::LabelTTF* getLoadingLabel() const { return m_pLoading; }
    // Achievement records of the list shown.
    int getAchievementCount() const { return static_cast<int>(m_records.size()); }
    const AchievementList& getAchievements() const { return m_records; }
    AchievementTable* getTable() const { return m_pTable; }
    int getShownTab() const { return m_iShownTab; }

protected:
    friend struct engine::Factory;
    CPlayerMenu() = default;
    bool init() override;

private:
    void sendInfo(const char* tag);
    void sendAchievements(int list);
    void refreshLabels();
    // Sets the pictures and m_iShownTab only; it does not fetch or build a list.
    void setTabs(int shown);

    // Kept as a member; the handler reads its data by reference while it works.
    Json::Value m_reply;
    bool m_bDataRequested = false;
    // Backs m_pTable, which holds a pointer to it.
    AchievementList m_records;
    AchievementTable* m_pTable = nullptr;
    // The list on display, not the last one asked for: it changes when a reply arrives.
    int m_iShownTab = kCampaignTab;
    // Float copies of the reply's figures, kept here because a reply may lack them.
    float m_fExp = 0.0f;
    float m_fExpNext = 0.0f;
    // The remaining time as last split by updateTime().
    int m_iHours = 0;
    int m_iMinutes = 0;
    int m_iSeconds = 0;
    engine::LabelTTF* m_pLoading = nullptr;
    engine::LabelTTF* m_pName = nullptr;
    engine::LabelTTF* m_pVip = nullptr;
    engine::LabelTTF* m_pLevel = nullptr;
    engine::LabelTTF* m_pPrestige = nullptr;
    engine::LabelTTF* m_pKnife = nullptr;
    engine::LabelTTF* m_pIngot = nullptr;
    // Stays null when the bar cannot be made; its users check for that.
    engine::ProgressTimer* m_pExpBar = nullptr;
    engine::LabelTTF* m_pExp = nullptr;
    engine::LabelTTF* m_pExpNext = nullptr;
    engine::LabelTTF* m_pAction = nullptr;
    engine::LabelTTF* m_pHours = nullptr;
    engine::LabelTTF* m_pMinutes = nullptr;
    engine::LabelTTF* m_pSeconds = nullptr;
    engine::LabelTTF* m_pFights = nullptr;
    engine::Sprite* m_pPortrait = nullptr;
    engine::MenuItemToggle* m_pCampaignTab = nullptr;
    engine::MenuItemToggle* m_pArenaTab = nullptr;
};
