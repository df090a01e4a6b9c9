#pragma once

#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Color.h"
#include "game/battle/scene/BattleTypes.h"
#include "game/castle/achievements/CAchievementPopUp.h"
#include "game/core/records/gameOver_data.h"
#include "game/ui/widgets/ModalLayer.h"

namespace engine {
class LabelTTF;
class Menu;
class MenuItemImage;
class Ref;
class Sprite;
class Touch;
}  // namespace engine

// The result layer: over the HUD at the end of a battle, or over the stage
// menu after a sweep or a quick pass. It grades a victory by the castle
// health kept, reports the result and the kills to the server, shows what
// the reply grants and leads back to the campaign. While it lives it is the
// registered result screen (scene id 112); the destructor clears that.
// Touches below it are swallowed.
class COverScene : public ModalLayer {
public:
    // Result codes sent to the server.
    static constexpr long long kResultSweep = 0;
    static constexpr long long kResultDefeat = 1;
    static constexpr long long kResultThreeStars = 3;
    static constexpr long long kResultOneStar = 4;
    static constexpr long long kResultTwoStars = 5;
    // "sweep" of the result request.
    static constexpr int kSweepNone = 0;
    static constexpr int kSweepVip = 1;
    static constexpr int kSweepQuick = 2;

    static constexpr int kFirstStarTag = 808;
    static constexpr int kMenuZ = 7;
    static constexpr int kItemNameZ = 5;
    static constexpr int kActionPointZ = 6;
    // Where the stage menu and the HUD put the layer.
    static constexpr int kLayerZ = 640;
    static constexpr int kLayerTag = 999;
    // Seconds before the stars spread, and their speed in points a second.
    static constexpr float kStarDelay = 1.0f;
    static constexpr float kStarSpeed = 40.0f;

    static COverScene* create();

    bool init() override;
    std::string getClassName() const override { return "COverScene"; }

    // End of a battle: grades it and sends the result.
    void gameOverAward(bool won, GAME_STATE_STRUCT values);
    // A sweep (sweep flag 1) or a quick pass (2) of level lv from the stage menu.
    void showVipAward(int lv);
    void showQuickAward(int lv);

    // Replies 32, 50, 10001 and 10002, routed here while this screen is
    // registered in DataModel (scene id 112).
    virtual void showRevc(const char* text);

    // The two buttons.
    void continueGame(engine::Ref* sender);
    void backMainMenu(engine::Ref* sender);

    // Touch began on a reward icon shows its name; the end hides it.
    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchEnded(engine::Touch* touch) override;
    void ccTouchCancelled(engine::Touch* touch) override;

    // Stars of a victory: 3 when at most 10 % of the start health went, 2 at
    // most 25 %, else 1.
    static int starsFor(int startHealth, int endHealth);
    // The result code of a battle: 3, 5 or 4 for three, two or one stars, 1
    // for a defeat.
    static long long resultFor(bool won, int stars);
    // The data text of the result request.
    static std::string resultData(long long result, long long kills);
    // Picture of a reward item: by type 10 (gem), 15 (consumable) or other.
    static std::string itemIcon(const gameOver_data::_class_item& item);
    // Colour of an item's name by its quality.
    static engine::Color3B qualityColor(long long quality);

    // --- state and parts, for the tests (null until made)
    struct RewardIcon {
        engine::Sprite* icon = nullptr;
        engine::Sprite* frame = nullptr;
        engine::LabelTTF* count = nullptr;
        gameOver_data::_class_item item;
    };
    bool isWon() const { return m_bWon; }
    int getStars() const { return m_iStars; }
    long long getActionPoints() const { return m_lActionPoints; }
    bool isSweepMode() const { return m_bSweepMode; }
    const std::vector<engine::RefPtr<CAchievementPopUp>>& getAchievementPopUps() const { return m_achievements; }
    long long getKills() const { return m_lKills; }
    long long getResult() const { return m_lResult; }
    const gameOver_data& getRecord() const { return m_record; }
    const std::vector<RewardIcon>& getRewardIcons() const { return m_rewardIcons; }
    engine::MenuItemImage* getContinueButton() const { return m_pContinue; }
    engine::MenuItemImage* getBackButton() const { return m_pBack; }
    engine::Sprite* getHeroIcon() const { return m_pHeroIcon; }
    engine::Sprite* getDefeatNote() const { return m_pDefeatNote; }
    engine::Sprite* getPortrait() const { return m_pPortrait; }
    engine::Sprite* getStar(int i) const;
    engine::Sprite* getFirstClearMark() const { return m_pFirstClear; }
    engine::Sprite* getLevelUpMark() const { return m_pLevelUp; }
    engine::LabelTTF* getHeroNameLabel() const { return m_pHeroName; }
    engine::LabelTTF* getHeroTypeLabel() const { return m_pHeroType; }
    engine::LabelTTF* getKnifeLabel() const { return m_pKnife; }
    engine::LabelTTF* getHeroExpLabel() const { return m_pHeroExp; }
    engine::LabelTTF* getLordExpLabel() const { return m_pLordExp; }
    engine::LabelTTF* getItemNameLabel() const { return m_pItemName; }
    engine::LabelTTF* getActionPointLabel() const { return m_pActionPoints; }

protected:
    friend struct engine::Factory;
    COverScene() = default;
    ~COverScene() override;

private:
    void drawWinScene();
    void drawDefeatScene();
    void showSweep(int lv, int sweep);
    void sendResult(int lv, int sweep);
    void showRewards();
    void showItems();
    void clearItems();
    void showMarks();
    void showAchievements();
    void spreadStars();
    // The HUD's restart of the battle before the way back.
    void restartBattle();
    // 1 the stage menu, 2 the city map.
    void leaveTo(int type);
    engine::Sprite* addPicture(const std::string& name, const engine::Point& at, int z, bool halve);
    engine::LabelTTF* addLabel(const std::string& text, float size, const engine::Point& at, int z);

    bool m_bWon = false;
    int m_iStars = 0;
    long long m_lActionPoints = 0;
    bool m_bSweepMode = false;
    std::vector<engine::RefPtr<CAchievementPopUp>> m_achievements;
    long long m_lKills = 0;
    long long m_lResult = 0;
    engine::MenuItemImage* m_pContinue = nullptr;
    engine::MenuItemImage* m_pBack = nullptr;
    engine::Sprite* m_pHeroIcon = nullptr;
    engine::Sprite* m_pDefeatNote = nullptr;
    engine::LabelTTF* m_pHeroName = nullptr;
    engine::LabelTTF* m_pHeroType = nullptr;
    engine::LabelTTF* m_pKnife = nullptr;
    engine::LabelTTF* m_pHeroExp = nullptr;
    engine::LabelTTF* m_pLordExp = nullptr;
    engine::LabelTTF* m_pItemName = nullptr;
    engine::Sprite* m_pPortrait = nullptr;
    engine::LabelTTF* m_pActionPoints = nullptr;
    gameOver_data m_record;
    std::vector<RewardIcon> m_rewardIcons;

    engine::Menu* m_pMenu = nullptr;
    engine::Sprite* m_pStars[3] = {};
    engine::Sprite* m_pFirstClear = nullptr;
    engine::Sprite* m_pLevelUp = nullptr;
    bool m_bDrawn = false;
    bool m_bLeaving = false;
};
