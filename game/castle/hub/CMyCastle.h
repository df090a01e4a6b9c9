#pragma once

#include <json/json.h>

#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class HttpResponse;
class LabelTTF;
class MenuItem;
class MenuItemImage;
class Node;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

class CSoundOption;

// The castle hub: the castle picture with its eight buildings, the bottom
// navigation row, the top buttons (options, help, encyclopedia), the reward
// buttons at the left edge and the status panel. It asks for the player's
// resources ("/?ct=info&ac=get") as soon as a user number exists and again
// every 3 s while action points are being restored, unlocks buttons by lord
// level, shows at most one tutorial prompt per reply and opens the other
// castle-side screens by tag.
class CMyCastle : public engine::Layer {
public:
    // Tags of the buildings and buttons, and of the screens they open.
    enum {
        kTagRankList = 101,
        kTagStorage = 102,
        kTagGemShop = 103,
        kTagEnchant = 104,
        kTagHero = 105,
        kTagArena = 106,
        kTagShop = 107,
        kTagPlayer = 108,
        kTagCampaign = 109,
        kTagHelp = 110,
        kTagIllustration = 111,
        kTagCastle = 112,
        kTagGoldShop = 113,
    };
    // z-orders.
    enum {
        kBuildingsZ = 4,
        kStatusZ = 20,
        kStatusLabelZ = 21,
        kRewardMenuZ = 22,
        kPortraitZ = 31,
        kLoadingZ = 50,
        kOptionsZ = 50,
        kPopUpZ = 100,
        kToastZ = 320,
        kArrowZ = 50025,
        kGuideZ = 60003,
    };
    // Tags of the actions that a reply starts again.
    enum { kGlowSpinTag = 1, kWobbleTag, kNavMoveTag };
    static constexpr float kSwitchDelay = 0.5f;
    static constexpr float kInfoLookInterval = 0.1f;
    static constexpr float kRestorePollInterval = 3.0f;
    static constexpr float kNavSpacing = 88.0f;
    static constexpr float kNavSpeed = 500.0f;

    static engine::Scene* scene();
    static CMyCastle* create();
    ~CMyCastle() override;

    bool init() override;
    std::string getClassName() const override { return "CMyCastle"; }

    void update(float dt) override;
    void ccTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    // 360 build: the channel's quit; otherwise the leave-the-game confirmation.
    void keyBackClicked() override;

    // --- buttons (nothing until the first info request is sent)
    void transToRankList(engine::Ref* sender);
    void transToStorageMenu(engine::Ref* sender);
    void transToGemMenu(engine::Ref* sender);
    void transToEnchantMenu(engine::Ref* sender);
    void transToJiaoCheng(engine::Ref* sender);
    void transToHeroMenu(engine::Ref* sender);
    void transToPKMenu(engine::Ref* sender);
    void transToShopMenu(engine::Ref* sender);
    void transToPlayer(engine::Ref* sender);
    void transToTD(engine::Ref* sender);
    void transToHelpMenu(engine::Ref* sender);
    void transToIllustrationMenu(engine::Ref* sender);
    void openLoginRewardMenu(engine::Ref* sender);
    void openLevelUpRewardMenu(engine::Ref* sender);
    void firstPayRewardMenu(engine::Ref* sender);
    void setupSoundOption(engine::Ref* sender);

    // False, with the "not open yet" toast, for 0; true otherwise.
    bool TiShiChuang(int lock);
    // The pending switch: empties the texture registry, records the tag in
    // g_iCurrentMenu and replaces the running scene.
    void doDelay(float dt);

    // --- the info request and its reply
    void GetData(float dt);
    void checkUpgrade(float dt);
    void onRequestCompleted(engine::Node* node, engine::HttpResponse* response);
    // Buttons by lord level, the nav row packed from the campaign button,
    // then the tutorial prompt.
    void unlockingGameMenu();

    // --- call-backs of the reward pop-ups
    void updateMoney();
    void stopLoginRewardAnimation();
    void stopLevelRewardAnimation();
    void hidePayRewardItem();
    void enterGoldShop();
    void hideRewardTutorial();
    void showRewardTutorial();

    // OK of the leave-the-game confirmation: ends the director.
    virtual void doConfirm();
    // The new-game arrow over the campaign button; no screen calls it.
    void newGameTutorial();

    // --- state, for the tests and the host
    bool isReady() const { return m_bReady; }
    int getPendingTag() const { return m_iPendingTag; }
    int getGuideStage() const { return m_iGuideStage; }
    const engine::Point& getLastTouch() const { return m_lastTouch; }
    engine::LabelTTF* getLoadingLabel() const { return m_pLoadingLabel; }
    engine::LabelTTF* getNameLabel() const { return m_pNameLabel; }
    engine::LabelTTF* getLevelLabel() const { return m_pLevelLabel; }
    engine::LabelTTF* getActionPointsLabel() const { return m_pActionPointsLabel; }
    engine::LabelTTF* getArenaLabel() const { return m_pArenaLabel; }
    engine::LabelTTF* getKnifeLabel() const { return m_pKnifeLabel; }
    engine::LabelTTF* getIngotsLabel() const { return m_pIngotsLabel; }
    engine::LabelTTF* getVipLabel() const { return m_pVipLabel; }
    CSoundOption* getOptionsPanel() const { return m_pOptions; }
    // Campaign, shop, storage, arena, gem, enchant, hero.
    const std::vector<engine::MenuItem*>& getNavItems() const { return m_navList; }
    engine::MenuItem* getNavItem(int tag) const;
    engine::MenuItem* getBuilding(int tag) const;
    engine::MenuItem* getOptionsItem() const { return m_pOptionsItem; }
    engine::MenuItem* getHelpItem() const { return m_pHelpItem; }
    engine::MenuItem* getIllustrationItem() const { return m_pIllustrationItem; }
    engine::MenuItem* getLoginRewardItem() const { return m_pLoginRewardItem; }
    engine::MenuItem* getLevelRewardItem() const { return m_pLevelRewardItem; }
    engine::MenuItem* getPayRewardItem() const { return m_pPayRewardItem; }
    engine::Sprite* getLoginGlow() const { return m_pLoginGlow; }
    // The lord portraits added so far (at most one).
    std::vector<engine::MenuItem*> getPortraits() const;

protected:
    friend struct engine::Factory;
    CMyCastle() = default;

private:
    void buildStatusPanel();
    void buildBuildings();
    void buildButtons();
    void buildRewardButtons();
    engine::MenuItemImage* addButton(const char* picture, int tag, const engine::Point& at, int z,
                                     void (CMyCastle::*handler)(engine::Ref*));
    void addPortrait();
    void sendInfoRequest(const char* tag);
    void applyInfo(const Json::Value& data, bool first);
    void refreshLabels(bool first);
    void runRewardAnimations();
    void showTutorialPrompt();
    void showGuide(int dialog);
    void switchTo(engine::Ref* sender, float delay);
    void showToast(const char* text);

    Json::Value m_reply;
    engine::LabelTTF* m_pLoadingLabel = nullptr;
    bool m_bReady = false;
    engine::Point m_lastTouch;
    int m_iPendingTag = 0;
    int m_iGuideStage = 0;
    engine::LabelTTF* m_pNameLabel = nullptr;
    engine::LabelTTF* m_pLevelLabel = nullptr;
    engine::LabelTTF* m_pActionPointsLabel = nullptr;
    engine::LabelTTF* m_pArenaLabel = nullptr;
    engine::LabelTTF* m_pKnifeLabel = nullptr;
    engine::LabelTTF* m_pIngotsLabel = nullptr;
    engine::LabelTTF* m_pVipLabel = nullptr;
    CSoundOption* m_pOptions = nullptr;
    engine::MenuItem* m_pHeroItem = nullptr;
    engine::MenuItem* m_pEnchantItem = nullptr;
    engine::MenuItem* m_pGemItem = nullptr;
    engine::MenuItem* m_pArenaItem = nullptr;
    engine::MenuItem* m_pStorageItem = nullptr;
    engine::MenuItem* m_pShopItem = nullptr;
    engine::MenuItem* m_pCampaignItem = nullptr;
    engine::MenuItem* m_pOptionsItem = nullptr;
    engine::MenuItem* m_pHelpItem = nullptr;
    engine::MenuItem* m_pIllustrationItem = nullptr;
    std::vector<engine::MenuItem*> m_buildings;
    engine::MenuItem* m_pLoginRewardItem = nullptr;
    engine::MenuItem* m_pLevelRewardItem = nullptr;
    engine::MenuItem* m_pPayRewardItem = nullptr;
    engine::Sprite* m_pLoginGlow = nullptr;
    std::vector<engine::MenuItem*> m_navList;
    engine::Node* m_pPortraitMenu = nullptr;
};
