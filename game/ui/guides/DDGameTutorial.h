#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

class CShowEnemyView;
class GUIButton;

// The player's tutorial progress and the battle's introductions of new enemy
// kinds. Progress lives in the player's own copy of "gameProgress.db" (named
// after the account typed for the last login): table progress holds one flag
// per step, 1 pending and 2 done; table newEnemy has isNew 2 for each enemy
// kind already introduced.
class DDGameTutorial : public engine::Layer {
public:
    // Step numbers.
    enum {
        kFirstTD = 1,
        kFirstPK,
        kGameExplain,
        kFirstBuilding,
        kFirstSkill,
        kFirstHeroSeting,
        kWin,
        kFail,
        kTowWin,
        kClickJiangling,
        kHeroUpgrade,
        kSelectItem,
        kItemUpgrade,
        kTowTD,
        kGemMune,
        kHeroPK,
        kHeroTraining,
        kHeroPowerUp,
        kLevelReward,
        kLoginReward,
        kThirdTD,
        kThirdWin,
        kFourthTD,
        kFourthWin,
        kStepCount = kFourthWin,
    };
    enum { kFlagPending = 1, kFlagDone = 2 };

    static constexpr const char* kDeliveredDb = "gameProgress.db";
    static constexpr float kTipMoveTime = 1.0f;
    static constexpr int kTipsShown = 3;

    // On first use: makes sure of the player's database and reads the flags.
    static DDGameTutorial* getIntance();
    // Forgets the instance; the next getIntance reads again (tests).
    static void destroyInstance();

    // Column of table progress for step k (1-24), or null.
    static const char* stepColumn(int k);
    // File name of the player's progress database.
    static std::string getProgressDbName();

    std::string getClassName() const override { return "DDGameTutorial"; }

    // Stores step k as done in the database; callers set m_mapTutorial[k]
    // themselves. Other values of k change nothing.
    void updateTutorialDB(int k);

    // Reloads the introduced-enemy map from the database and gives a copy.
    std::map<int, int> getEnemyData();

    // A new enemy kind appeared: adds a pulsing tip button for it, once per
    // player, never for ids above 1000.
    void showNewEnemyInfoView(int id);
    // Tip pressed: shows the enemy card and drops the tip.
    void buttonEvent(engine::Ref* sender);
    // Every tip off the layer, the list empty.
    void removeTipButtons();
    // Tip i moves to (40, 520 - 44 i); only the first three show.
    void refreshButtonUI();

    // The battle's first help slides.
    void showNewbieTutorialView();

    // The card, made on first use.
    CShowEnemyView* getEnemyView();
    const std::vector<engine::RefPtr<GUIButton>>& getTipButtons() const { return m_vTipButtons; }
    const std::map<int, int>& enemyFlags() const { return m_mapEnemy; }

    // Step number -> flag (1 pending, 2 done); a step missing reads as 0.
    // Screens read and write it directly.
    std::map<int, int> m_mapTutorial;

protected:
    DDGameTutorial() = default;
    bool init() override;

private:
    void loadProgress();

    std::vector<engine::RefPtr<GUIButton>> m_vTipButtons;
    CShowEnemyView* m_pEnemyView = nullptr;
    std::map<int, int> m_mapEnemy;
};
