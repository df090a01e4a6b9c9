#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"
#include "game/core/records/gk_data.h"

namespace engine {
class HttpResponse;
class LabelTTF;
class Menu;
class MenuItem;
class MenuItemImage;
class MenuItemLabel;
class MenuItemToggle;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

class skillInfoView;

// The stage menu of one city: it asks for the city's stage record (reply
// 20), shows the two stages and three difficulties with their prizes and
// stars, the three battle skills and the lineup leader, and leads on to the
// battle, a sweep, the hero lineup or back to the city map. scene()
// registers it in DataModel (scene id 2); the destructor clears that.
class StageMenu : public engine::Layer {
public:
    static constexpr int kMenuZ = 10;
    static constexpr int kTopZ = 320;  // loading sprite, dialogs, tooltip
    static constexpr int kLabelZ = 25;
    static constexpr int kStarZ = 20;
    static constexpr int kLockZ = 32;
    // Loading turns of 1 s before the time-out dialog.
    static constexpr int kLoadingTurns = 14;
    static constexpr int kSkillCount = 3;      // skill icons, tags 1 to 3
    static constexpr int kStageTag = 20;       // stage toggles 21 and 22
    static constexpr int kDifficultyTag = 30;  // difficulty toggles 31 to 33
    static constexpr int kSweepTokenItem = 7662;
    static constexpr const char* kStageFile = "stage_1_1_1.csv";

    // Toggle pictures: 0 selected, 1 normal, 2 locked (difficulties only).
    enum { kToggleSelected = 0, kToggleNormal = 1, kToggleLocked = 2 };

    // What a tap on a sweep button does.
    enum class SweepDecision {
        Sweep,         // the result layer of a sweep
        OfferToken,    // the confirm box for a sweep token
        NoSweepsLeft,  // warning texts
        NotThreeStars,
        NoActionPoints,
    };

    static engine::Scene* scene();
    static StageMenu* create();

    bool init() override;
    std::string getClassName() const override { return "StageMenu"; }

    // Routed replies while this screen is registered in DataModel (scene id 2).
    virtual void showRecv(const char* text);
    // OK of the use-a-sweep-token confirmation.
    virtual void doUseSweepToken();
    // The reply of the sweep-token request.
    void onSweepTokenReply(engine::Node* sender, engine::HttpResponse* response);

    // --- buttons
    void stageSelect(engine::Ref* sender);
    void difficultySelect(engine::Ref* sender);
    // A skill icon shows the tooltip; null hides it.
    void showSkillInfo(engine::Ref* sender);
    void playeGame(engine::Ref* sender);
    void transToVIP(engine::Ref* sender);
    void quickWin(engine::Ref* sender);
    void changeHeroInlet(engine::Ref* sender);
    void backGame(engine::Ref* sender);

    // One loading turn; the time-out dialog after the last.
    void LoadingLableAnim();
    // A touch beginning anywhere hides the tooltip.
    void ccTouchesBegan(const std::vector<engine::Touch*>& touches) override;

    // --- rules
    // Level number 1 to 72 of a city (1-12), stage (1-2) and difficulty
    // (1-3); 0 for anything else.
    static int getStageIndex(int city, int stage, int difficulty);
    // Name of a reward hero kind; empty for other kinds.
    static std::string getHeroName(int kind);
    // Stars of a result code: 3 three, 5 two, 4 one, other none.
    static int starCount(long long result);
    // A signed integer in base 2 to 36 (a leading "-" for negative values
    // in base 10 only); empty for another base.
    static std::string myitoa_DD(long long value, int base);
    // The guide dialog the screen prompts for these tutorial flags (step ->
    // 1 pending, 2 done) and lord level; 0 for none.
    static int guideDialogFor(const std::map<int, int>& flags, int level);
    static SweepDecision decideSweep(int sweep, long long stars, int actionPoints, int tokens);
    // The warning text of a decision that shows one, else null.
    static const char* sweepMessage(SweepDecision decision);

    // --- state and parts, for the host and the tests (null until made)
    const gk_data& getStageRecord() const { return m_record; }
    int getCurrentStage() const { return m_iCurrentStage; }
    int getCurrentDifficultyTag() const { return m_iDifficultyTag; }
    bool isDifficultyOpen(int difficulty) const;
    bool isStage2Locked() const { return m_bStage2Locked; }
    long long getStars() const { return m_llStars; }
    int getLoadingCount() const { return m_iLoadingCount; }
    const std::vector<std::string>& getTextureList() const { return m_textures; }
    engine::Sprite* getLoading() const { return m_pLoading; }
    engine::Menu* getMenu() const { return m_pMenu; }
    engine::MenuItemToggle* getStageToggle(int stage) const;
    engine::MenuItemToggle* getDifficultyToggle(int difficulty) const;
    engine::MenuItemImage* getSkillIcon(int n) const;
    engine::MenuItemImage* getSweepButton() const { return m_pSweep; }
    engine::MenuItemImage* getGreySweepButton() const { return m_pGreySweep; }
    engine::MenuItemLabel* getQuickWinButton() const { return m_pQuickWin; }
    engine::MenuItemImage* getPlayButton() const { return m_pPlay; }
    engine::MenuItemImage* getBackButton() const { return m_pBack; }
    engine::MenuItemImage* getLineupButton() const { return m_pLineup; }
    engine::Sprite* getMapPicture() const { return m_pMap; }
    engine::Sprite* getMapInformation() const { return m_pMapInfo; }
    engine::Sprite* getLeaderIcon() const { return m_pLeader; }
    engine::Sprite* getRewardHeroIcon() const { return m_pRewardHero; }
    engine::Sprite* getStageLock() const { return m_pLock; }
    engine::Sprite* getStar(int difficulty, int i) const;
    engine::LabelTTF* getKnifeLabel() const { return m_pKnife; }
    engine::LabelTTF* getHeroExpLabel() const { return m_pHeroExp; }
    engine::LabelTTF* getLordExpLabel() const { return m_pLordExp; }
    engine::LabelTTF* getRewardHeroName() const { return m_pRewardName; }
    engine::LabelTTF* getVipLabel() const { return m_pVip; }
    engine::LabelTTF* getSweepCountLabel() const { return m_pSweepCount; }
    engine::LabelTTF* getTokenCountLabel() const { return m_pTokenCount; }
    skillInfoView* getSkillTooltip() const { return m_pTooltip; }

protected:
    friend struct engine::Factory;
    StageMenu() = default;
    ~StageMenu() override;

private:
    void initUI();
    void buildWidgets();
    void chooseInitialStage();
    void placeStageLock();
    void drawVipInfoTTF();
    void showVictoryStar();
    void showPrize();
    void showSweepButtons();
    // Open flags, toggles and current tag of a stage's difficulty value;
    // a value outside 1-3 keeps the flags and tag (false) and only lays the
    // toggles out by them.
    bool applyDifficulties(long long value);
    void resetDifficultyToggles();
    void updateLevelNumber();
    void promptTutorial();
    void newGameTutorial();
    void openResultLayer(bool sweep);
    void showWarning(const char* text);
    void stopLoading();
    void addTexturCache(const std::string& file);
    void clearTextureCache();
    engine::Sprite* addSprite(const std::string& file, float x, float y, int zOrder, bool recorded);
    engine::MenuItemImage* addButton(const std::string& normal, const std::string& pressed, float x, float y,
                                     void (StageMenu::*handler)(engine::Ref*), bool recorded);
    const gk_data::_class_prize& currentPrize() const;

    engine::Menu* m_pMenu = nullptr;
    engine::MenuItemImage* m_pBack = nullptr;
    engine::MenuItemImage* m_pPlay = nullptr;
    engine::MenuItemImage* m_pSweep = nullptr;
    engine::MenuItemImage* m_pGreySweep = nullptr;
    engine::MenuItemLabel* m_pQuickWin = nullptr;
    engine::MenuItemImage* m_pLineup = nullptr;
    engine::MenuItemToggle* m_pStages[2] = {};
    engine::MenuItemToggle* m_pDifficulties[3] = {};
    engine::MenuItemImage* m_pSkills[kSkillCount] = {};
    engine::Sprite* m_pBackground = nullptr;
    engine::Sprite* m_pTitle = nullptr;
    engine::Sprite* m_pMap = nullptr;
    engine::Sprite* m_pMapInfo = nullptr;
    engine::Sprite* m_pLeader = nullptr;
    engine::Sprite* m_pLoading = nullptr;
    int m_iLoadingCount = 0;
    int m_iCurrentStage = 1;
    gk_data m_record;
    long long m_llStars = 0;
    int m_iDifficultyTag = kDifficultyTag + 1;
    bool m_bDifficultyOpen[3] = {};
    bool m_bStage2Locked = true;
    engine::LabelTTF* m_pKnife = nullptr;
    engine::LabelTTF* m_pHeroExp = nullptr;
    engine::LabelTTF* m_pLordExp = nullptr;
    engine::LabelTTF* m_pRewardName = nullptr;
    engine::Sprite* m_pRewardHero = nullptr;
    engine::Sprite* m_pStars[3][3] = {};
    engine::Sprite* m_pLock = nullptr;
    engine::LabelTTF* m_pVip = nullptr;
    engine::LabelTTF* m_pSweepCount = nullptr;
    engine::LabelTTF* m_pTokenCount = nullptr;
    skillInfoView* m_pTooltip = nullptr;
    std::vector<std::string> m_textures;
};
