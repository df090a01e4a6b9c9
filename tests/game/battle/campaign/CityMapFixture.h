/*
 * Puts the city map on a running scene and gives its tests the means to open it, prepare replies
 * and assets for it, and read back what it shows and plays. The map works through process-wide
 * objects such as the player globals, DataModel, the music player and the audio engine, so these
 * are reset both before and after a test. A test normally calls openMap first and then looks at
 * the returned map or the running scene with the static helpers.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Scene.h"
#include "game/battle/anim/cAnimationStall.h"
#include "game/battle/campaign/HUD.h"
#include "game/battle/campaign/StageMenu.h"
#include "game/battle/campaign/SysMenu.h"
#include "game/battle/stage/BaseAttributes.h"
#include "game/core/app/DataModel.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/stores/RubbishBin.h"
#include "game/ui/dialogs/DDWarningMenu.h"
#include "game/ui/dialogs/myPopUpMenu.h"
#include "tests/game/ui/guides/GuidesFixture.h"

namespace citymaptest {

// The city map on a running 960x640 scene, with no network (the progress
// request fails at once), the guide script delivered, player 10001 logged in.
class CityMapTest : public guidestest::GuidesTest {
protected:
    void SetUp() override {
        GuidesTest::SetUp();
        writeAsset(DDGameGuide::kScript, fixture("GameGuide.plist"));
        resetPlayerState();
        // Set after resetPlayerState, so that the reset cannot undo the login.
        setGlobalText(g_szUserID, "10001");
        DataModel::getModel()->reset();
        // The level record is reached through BaseAttributes, not DataModel, so its city is set
        // separately from the reset above.
        BaseAttributes::sharedBaseAttributes()->getLevelRecord()->city = 0;
        DDPlayMusic::destroyInstance();
        engine::AudioEngine::getInstance()->reset();
    }

    void TearDown() override {
        myPopUpMenu::getInstance()->removeCover();
        // The scene is taken down before the catalogue, bin, music and player state it works with
        // are cleared; the base class is torn down last.
        engine::Director::getInstance()->reset();
        cAnimationStall::Release();
        RubbishBin::getInstance()->clearBin();
        DDPlayMusic::destroyInstance();
        engine::AudioEngine::getInstance()->reset();
        DataModel::getModel()->reset();
        resetPlayerState();
        GuidesTest::TearDown();
    }

    // The city map as the castle opens it.
    SysMenu* openMap() {
        engine::Director::getInstance()->replaceScene(SysMenu::scene());
        frame();
        SysMenu* map = DataModel::getModel()->getCityMap();
        // EXPECT rather than ASSERT, because ASSERT macros need a function returning void. A
        // failure is recorded and the caller still receives the null.
        EXPECT_NE(map, nullptr);
        return map;
    }

    // A progress reply with this "data".
    static std::string progressReply(const std::string& data) {
        // The data is pasted in unquoted, so it must already be valid JSON: "[]" gives
        // {"code":"200","id":"19","data":[]}.
        return R"({"code":"200","id":"19","data":)" + data + "}";
    }

    // A fire sheet "chengFire.plist" of n frames.
    void deliverFireSheet(int frames) {
        std::string plist =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
        // Frames are numbered from 1 and lie side by side, 16 pixels apart: frame 3 starts at x =
        // 16 * 2 = 32. A count of 0 leaves the dictionary empty.
        for (int i = 1; i <= frames; ++i) {
            plist += "<key>chengFire_" + std::to_string(i) + ".png</key>\n<dict><key>frame</key><string>{{" +
                     std::to_string(16 * (i - 1)) +
                     ",0},{16,16}}</string><key>offset</key><string>{0,0}</string><key>sourceSize</key>"
                     "<string>{16,16}</string><key>rotated</key><false/></dict>\n";
        }
        plist +=
            "</dict>\n<key>metadata</key>\n<dict><key>format</key><integer>2</integer><key>textureFileName</key>"
            "<string>chengFire.png</string></dict>\n</dict>\n</plist>\n";
        writeAsset("chengFire.plist", plist);
    }

    // Returns an empty string for a null node, a node that is not a sprite and a sprite without a
    // texture alike.
    static std::string textureOf(engine::Node* node) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite && sprite->getTexture() ? sprite->getTexture()->getKey() : std::string();
    }

    static std::vector<std::string> playedEffects() {
        std::vector<std::string> files;
        // Keeps the log's order and its repeats, so a sound played twice is listed twice; calls of
        // other kinds are skipped.
        for (const auto& call : engine::AudioEngine::getInstance()->getCallLog())
            if (call.kind == engine::AudioEngine::CallKind::PlayEffect) files.push_back(call.file);
        return files;
    }

    // The warning dialogs on a node.
    static std::vector<DDWarningMenu*> warningsOn(engine::Node* node) {
        std::vector<DDWarningMenu*> found;
        // Looks at direct children only, so a dialog nested deeper is not found.
        for (engine::Node* child : node->getChildren())
            if (auto* warning = dynamic_cast<DDWarningMenu*>(child)) found.push_back(warning);
        return found;
    }

    // The layer of a class on the running scene, or null.
    template <class Layer>
    static Layer* running() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<Layer*>(child)) return layer;
        return nullptr;
    }
};

}  // namespace citymaptest
