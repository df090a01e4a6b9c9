#pragma once

#include <json/json.h>

#include <map>
#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "game/ui/dialogs/DDWarningProp.h"

namespace engine {
class LabelTTF;
class Menu;
class MenuItemImage;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

class HUD;

// The city map: twelve cities on a wide picture that pans sideways. It asks
// the server for the campaign progress (reply 19), opens the cities reached,
// shows their stars out of 18 and a fire on the newest, and opens the stage
// menu of a tapped open city. scene() registers it in DataModel (scene id 1);
// its destructor clears that.
class SysMenu : public engine::Layer, public DDWarningProp {
public:
    static constexpr int kCityCount = 12;
    static constexpr int kMaxStars = 18;
    static constexpr int kFirstCityTag = 101;
    static constexpr int kBackgroundTag = 99;
    static constexpr int kCityMenuZ = 4;
    static constexpr int kStarZ = 5;
    static constexpr int kTopZ = 320;  // loading sprite, fire, time-out dialog
    // Loading turns of 1 s before the time-out dialog.
    static constexpr int kLoadingTurns = 14;
    // The map pans between these x positions.
    static constexpr float kPanMinX = -288.0f;
    static constexpr float kPanMaxX = 0.0f;

    // What a progress reply tells.
    struct Progress {
        int city = 0;                // highest open city, as sent
        int stars[kCityCount] = {};  // stars of cities 1 to 12
    };

    static engine::Scene* scene();
    static SysMenu* create();

    bool init() override;
    std::string getClassName() const override { return "SysMenu"; }

    // Routed replies while this screen is registered in DataModel (scene id 1).
    virtual void showRecv(const char* text);
    // City button: the stage menu of an open city, a message for a locked one.
    void StageInformation(engine::Ref* sender);
    // Drops the map's pictures from the texture cache.
    void clearTextureCache();
    // One loading turn; the time-out dialog after the last.
    void LoadingLableAnim();

    // DDWarningProp: nothing.
    void action(int button) override;
    // Panning.
    void ccTouchesMoved(const std::vector<engine::Touch*>& touches) override;

    // "data"."city" (integers only) and the stars of "data"."star" under the
    // keys "1" to "12" (integers only; other keys are ignored).
    static Progress readProgress(const Json::Value& root);
    // Cities open for a "city" value: 1 to 12 (0 or less counts as 1).
    static int openCount(int city);
    // The guide dialog a progress reply prompts for these tutorial flags
    // (step -> 1 pending, 2 done) and lord level; 0 for none.
    static int guideDialogFor(const std::map<int, int>& flags, int level);

    // Design position of city 1-12 and its pictures.
    static engine::Point cityPosition(int city);
    static std::string lockedPicture(int city);
    static std::string openPicture(int city);
    static std::string pressedPicture(int city);

    // --- state and parts, for the host and the tests (null until made)
    bool isCityOpen(int city) const;
    engine::MenuItemImage* getCityButton(int city) const;
    engine::Sprite* getStarIcon(int city) const;
    engine::LabelTTF* getStarLabel(int city) const;
    engine::Sprite* getFire() const { return m_pFire; }
    engine::Sprite* getLoading() const { return m_pLoading; }
    engine::Sprite* getBackground() const { return m_pBackground; }
    int getLoadingCount() const { return m_iLoadingCount; }
    HUD* getHUD() const { return m_pHUD; }
    // The city whose fire burns, 0 before the first reply.
    int getFireCity() const { return m_iFireCity; }

protected:
    friend struct engine::Factory;
    SysMenu() = default;
    ~SysMenu() override;

private:
    void applyProgress(const Progress& progress);
    void buildCityButtons();
    void showStars(const Progress& progress);
    void showFire(int city);
    void stopLoading();
    void promptTutorial();

    HUD* m_pHUD = nullptr;
    engine::MenuItemImage* m_pCityButtons[kCityCount] = {};
    engine::Sprite* m_pFire = nullptr;
    engine::Sprite* m_pLoading = nullptr;
    int m_iLoadingCount = 0;
    bool m_bOpen[kCityCount] = {};
    engine::Sprite* m_pStarIcons[kCityCount] = {};
    engine::LabelTTF* m_pStarLabels[kCityCount] = {};

    engine::Menu* m_pCityMenu = nullptr;
    engine::Sprite* m_pBackground = nullptr;
    int m_iFireCity = 0;
};
