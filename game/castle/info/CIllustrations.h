#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "game/castle/info/IllustrationInformation_Structure.h"

namespace engine {
class LabelTTF;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

// What sets one encyclopedia screen apart from the others.
struct IllustrationFamily {
    const char* table;         // "Enemy", "Hero", "Skill", "Towner"
    const char* iconSheet;     // sheet base name of the grid icons
    const char* pictureSheet;  // sheet base name of the big pictures
    const char* tabPicture;    // this screen's own tab, not a button
    engine::Point tabPosition;
    bool twoPages;  // two page dots and sideways swipes
    bool enemies;   // unseen entries and the speed, HP and ability details
};

// The encyclopedia screens: a grid of icons from "Data_Illustraction.db" on
// the left, 16 to a page on two pages turned by swipes, and the picture, name
// and texts of the chosen entry on the right. Tabs switch between the four.
class CIllustrations : public engine::Layer {
public:
    static constexpr const char* kDatabase = "Data_Illustraction.db";
    static constexpr int kColumns = 4;
    static constexpr int kPerPage = 16;
    static constexpr float kPageWidth = 464.0f;
    // Drags and taps count left of this x only.
    static constexpr float kGridRight = 500.0f;
    // A move counts when its step is above this; a swipe turns the page
    // beyond the other.
    static constexpr float kMoveThreshold = 10.0f;
    static constexpr float kPageThreshold = 20.0f;
    static constexpr float kPageMoveTime = 0.25f;
    static constexpr float kIndicatorStep = 29.0f;
    static constexpr float kLoadDelay = 0.5f;
    // Enemies the player has not met carry this new-enemy flag.
    static constexpr int kUnseenFlag = 1;

    ~CIllustrations() override;

    bool init() override;

    // Home of the icon of row i: 4 x 4 a page, pages 464 points apart.
    static engine::Point iconHome(int row);

    // Loads the grid and chooses the first entry (runs once, 0.5 s after
    // the screen is made).
    void GetData(float dt);
    void initializeIllustractions();
    // Shows the picture and texts of the entry with this ID.
    void updateIllustraction(int id);
    // Page 0 to 1, 1 to 0, and back to the homes.
    void PageDown();
    void PageUp();
    void ScroolBack();

    // Tabs and the back button.
    void transToEnemy(engine::Ref* sender);
    void transToHero(engine::Ref* sender);
    void transToSkill(engine::Ref* sender);
    void transToTowner(engine::Ref* sender);
    void transToMyCastle(engine::Ref* sender);

    void ccTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesEnded(const std::vector<engine::Touch*>& touches) override;

    const IllustrationFamily& getFamily() const { return m_family; }
    const std::vector<IllustrationInformation_Structure>& getEntries() const { return m_vEntries; }
    const std::vector<engine::Point>& getIconHomes() const { return m_vIconHomes; }
    engine::Sprite* getPageFrame(int i) const { return i >= 0 && i < 2 ? m_pPageFrames[i] : nullptr; }
    const engine::Point& getPageFrameHome(int i) const { return m_pageFrameHomes[i == 1 ? 1 : 0]; }
    int getChosen() const { return m_iChosen; }
    int getPage() const { return m_iPage; }
    engine::Sprite* getPicture() const { return m_pPicture; }
    engine::Sprite* getHighlight() const { return m_pHighlight; }
    engine::Sprite* getIndicator() const { return m_pIndicator; }
    engine::LabelTTF* getLoadingLabel() const { return m_pLoading; }
    engine::LabelTTF* getNameLabel() const { return m_pName; }
    engine::LabelTTF* getSpeedLabel() const { return m_pSpeed; }
    engine::LabelTTF* getHPLabel() const { return m_pHP; }
    engine::LabelTTF* getAbilityLabel() const { return m_pAbility; }
    engine::LabelTTF* getDescriptionLabel() const { return m_pDescription; }
    const std::string& getLastQuery() const { return m_strQuery; }

protected:
    friend struct engine::Factory;
    explicit CIllustrations(const IllustrationFamily& family) : m_family(family) {}

private:
    void buildFrame();
    void buildDetails();
    void closeDataBase();
    bool isUnseen(int id) const;
    void clearDetails();
    void choose(int index);
    // Moves every icon, both page frames and the highlight to their homes.
    void moveHome();
    void shiftHomes(float dx);
    // Empties the texture release registry, then opens the screen made by `next`.
    void switchTo(engine::Scene* (*next)());

    IllustrationFamily m_family;
    sqlite3* m_pDataBase = nullptr;
    std::string m_strQuery;
    std::vector<IllustrationInformation_Structure> m_vEntries;
    std::vector<engine::Point> m_vIconHomes;
    engine::Sprite* m_pPageFrames[2] = {nullptr, nullptr};
    engine::Point m_pageFrameHomes[2];
    std::vector<engine::Sprite*> m_vPageDots;
    int m_iChosen = -1;
    int m_iPage = 0;
    bool m_bLoaded = false;

    engine::Sprite* m_pPicture = nullptr;
    engine::Sprite* m_pHighlight = nullptr;
    engine::Sprite* m_pIndicator = nullptr;
    engine::LabelTTF* m_pLoading = nullptr;
    engine::LabelTTF* m_pName = nullptr;
    engine::LabelTTF* m_pSpeed = nullptr;
    engine::LabelTTF* m_pHP = nullptr;
    engine::LabelTTF* m_pAbility = nullptr;
    engine::LabelTTF* m_pDescription = nullptr;

    engine::Point m_currentPoint;
    engine::Point m_previousPoint;
    float m_fStepX = 0.0f;
    bool m_bSwiped = false;
    float m_fSwipe = 0.0f;
};
