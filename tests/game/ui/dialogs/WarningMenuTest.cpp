/*
 * Checks the warning dialog: its layout, scaling, optional cancel button, timed removal and hold
 * on touches, and the re-login dialog that the server client puts up. The first fixture opens
 * dialogs through openDialog and records the buttons reported to its listener, while ScreenBelow
 * counts the touches that slip past a dialog. The second fixture works on the server client's test
 * scene instead, where a tap on OK must lead to new login requests and the castle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/TextureCache.h"
#include "game/castle/hub/CMyCastle.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/server/CConnectServer.h"
#include "game/core/server/HttpPost.h"
#include "game/core/title/GameHomeLayer.h"
#include "game/ui/dialogs/DDWarningMenu.h"
#include "game/ui/dialogs/DDWarningProp.h"
#include "tests/game/core/server/ServerTestSupport.h"
#include "tests/game/ui/UiFixture.h"
#include "tests/platform/RecordingJavaBridge.h"

using engine::Point;

namespace {

struct RecordingListener : DDWarningProp {
    std::vector<int> buttons;
    void action(int button) override { buttons.push_back(button); }
};

Point worldOf(const engine::Node* node) { return node->convertToWorldSpaceAR(Point(0, 0)); }

// Counts by type, so other children of the scene do not disturb the result; zero after a tap means
// the dialog took itself off.
size_t dialogsOn(const engine::Node* parent) {
    size_t count = 0;
    for (engine::Node* child : parent->getChildren()) count += dynamic_cast<DDWarningMenu*>(child) ? 1 : 0;
    return count;
}

// First child of the running scene of the given kind, or null.
template <class T>
T* runningLayer() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) return nullptr;
    for (engine::Node* child : running->getChildren()) {
        if (T* layer = dynamic_cast<T*>(child)) return layer;
    }
    return nullptr;
}

class WarningMenuTest : public uitest::UiFixture {
protected:
    // Sets text, listener and mode before the dialog goes on the scene. The listener is a fixture
    // member, so its address stays good for the whole test. EXPECT is used because ASSERT cannot
    // leave a function that returns a value; callers check for null themselves.
    DDWarningMenu* openDialog(int mode = DDWarningMenu::kModePlain) {
        DDWarningMenu* dialog = DDWarningMenu::create();
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        dialog->setWarnString("网络异常");
        dialog->setTarger(&m_listener);
        dialog->setMode(mode);
        scene()->addChild(dialog, 320);
        return dialog;
    }

    RecordingListener m_listener;
};

TEST_F(WarningMenuTest, LaysOutOneButtonBoxWithLeftTopText) {
    DDWarningMenu* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getMode(), DDWarningMenu::kModePlain);
    ASSERT_NE(dialog->getCoverLayer(), nullptr);
    EXPECT_EQ(dialog->getCoverLayer()->getZOrder(), 320);

    ASSERT_NE(dialog->getBox(), nullptr);
    EXPECT_EQ(worldOf(dialog->getBox()), Point(480, 360));
    EXPECT_EQ(dialog->getBox()->getZOrder(), 50);
    ASSERT_NE(dialog->getBackdrop(), nullptr);
    EXPECT_EQ(worldOf(dialog->getBackdrop()), Point(480, 320));
    EXPECT_EQ(dialog->getBackdrop()->getZOrder(), 0);
    EXPECT_TRUE(dialog->getBackdrop()->isVisible());

    engine::LabelTTF* label = dialog->getLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "网络异常");
    EXPECT_EQ(label->getFontName(), "Arial-BoldMT");
    EXPECT_EQ(label->getFontSize(), 20.0f);
    EXPECT_EQ(label->getDimensions(), engine::Size(360, 82));
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::LEFT);
    EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::TOP);
    EXPECT_EQ(worldOf(label), Point(480, 360));

    ASSERT_NE(dialog->getOkItem(), nullptr);
    EXPECT_EQ(worldOf(dialog->getOkItem()), Point(480, 300));
    EXPECT_EQ(dialog->getOkMenu()->getZOrder(), 51);
    EXPECT_EQ(dialog->getCancelItem(), nullptr);
}

TEST_F(WarningMenuTest, BackupButtonPutsCancelBesideASmallerOk) {
    DDWarningMenu* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->setBackupButton(false);
    EXPECT_EQ(dialog->getCancelItem(), nullptr);

    dialog->setBackupButton(true);
    ASSERT_NE(dialog->getCancelItem(), nullptr);
    EXPECT_TRUE(dialog->getCancelItem()->isVisible());
    // Cancel and OK end up 90 points either side of x 480, at 570 and 390.
    EXPECT_EQ(worldOf(dialog->getCancelItem()), Point(570, 302));
    EXPECT_EQ(dialog->getCancelMenu()->getZOrder(), 51);
    EXPECT_FLOAT_EQ(dialog->getCancelItem()->getScale(), 0.9f);
    // OK shrinks through its menu, cancel through the item itself. The world position of OK is
    // therefore worked out through the menu's scale, so it is compared with a tolerance below.
    EXPECT_FLOAT_EQ(dialog->getOkMenu()->getScale(), 0.9f);
    const Point ok = worldOf(dialog->getOkItem());
    EXPECT_NEAR(ok.x, 390.0f, 0.01f);
    EXPECT_NEAR(ok.y, 302.0f, 0.01f);

    tapAt(570, 302);
    EXPECT_EQ(m_listener.buttons, std::vector<int>{DDWarningProp::kButtonCancel});
    EXPECT_EQ(dialogsOn(scene()), 0u);  // removed (and gone)
}

TEST_F(WarningMenuTest, HalfScaleOnAWindow320PixelsHigh) {
    struct Case {
        float width, height;
        float box, ok, backdrop;
    };
    // Frames of 320 pixels and below get the half-size art (content scale
    // 0.5), so their window is 320 pixels high.
    for (const Case& c : {Case{960, 640, 1.0f, 1.0f, 2.0f}, Case{480, 320, 0.5f, 0.5f, 1.0f},
                          Case{800, 480, 1.0f, 1.0f, 2.0f}, Case{360, 240, 0.5f, 0.5f, 1.0f}}) {
        SCOPED_TRACE(c.height);
        useFrame(c.width, c.height);
        // The window height in pixels is the 640 of the design times this factor: 640 x 0.5 = 320.
        // A frame of exactly 320 already counts as small, and 360x240 gives the same halves, while
        // 800x480 stays at full size.
        engine::Director::getInstance()->setContentScaleFactor(c.height > 320.0f ? 1.0f : 0.5f);
        DDWarningMenu* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_FLOAT_EQ(dialog->getBox()->getScale(), c.box);
        EXPECT_FLOAT_EQ(dialog->getOkItem()->getScale(), c.ok);
        EXPECT_FLOAT_EQ(dialog->getBackdrop()->getScale(), c.backdrop);
        // Positions stay in the design frame.
        EXPECT_EQ(worldOf(dialog->getOkItem()), Point(480, 300));
    }
}

TEST_F(WarningMenuTest, OkTellsTheListenerThenClosesOrOpensTheTitle) {
    struct Case {
        int mode;
        bool title;
    };
    for (const Case& c : {Case{DDWarningMenu::kModePlain, false}, Case{DDWarningMenu::kModeTitle, true}}) {
        SCOPED_TRACE(c.mode);
        useFrame(960, 640);
        m_listener.buttons.clear();
        // Used after frame() only to compare pointers. The title mode may have freed the scene by
        // then, so its children are counted before that.
        engine::Scene* before = scene();
        DDWarningMenu* dialog = openDialog(c.mode);
        ASSERT_NE(dialog, nullptr);

        tapAt(480, 300);
        EXPECT_EQ(m_listener.buttons, std::vector<int>{DDWarningProp::kButtonOK});
        EXPECT_EQ(before->getChildrenCount(), 0u);
        // A new scene takes over on the next frame, so the title can be looked for only after
        // this.
        frame();
        EXPECT_EQ(scene() != before, c.title);
        EXPECT_EQ(runningLayer<GameHomeLayer>() != nullptr, c.title);
    }
}

TEST_F(WarningMenuTest, ToastLeavesByItselfAfterTwoSecondsWithoutBackdrop) {
    DDWarningMenu* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->setAutoRemove(false);
    EXPECT_TRUE(dialog->getBackdrop()->isVisible());
    EXPECT_EQ(dialog->numberOfRunningActions(), 0u);

    dialog->setAutoRemove(true);
    EXPECT_FALSE(dialog->getBackdrop()->isVisible());
    run(1.5);
    EXPECT_EQ(dialog->getBox()->getDisplayedOpacity(), 255);
    // Now at 1.75 s. The box was still opaque at 1.5 s and is gone by 2.05 s, so an even fade over
    // the last half second would stand near 127 here, well between the limits of 50 and 200.
    run(0.25);
    EXPECT_LT(dialog->getBox()->getDisplayedOpacity(), 200);
    EXPECT_GT(dialog->getBox()->getDisplayedOpacity(), 50);
    EXPECT_LT(dialog->getOkItem()->getNormalImage()->getDisplayedOpacity(), 200);
    run(0.15);
    EXPECT_EQ(dialog->getParent(), scene());
    run(0.15);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    // Leaving by itself is not a button press, so the listener hears nothing.
    EXPECT_TRUE(m_listener.buttons.empty());
}

// A screen below the dialog: a button right under OK, one elsewhere, and
// layers taking touches both ways.
class ScreenBelow : public engine::Layer {
public:
    // The new screen is autoreleased, so the caller has to add it to a parent soon to keep it.
    static ScreenBelow* create() {
        ScreenBelow* screen = new ScreenBelow();
        screen->init();
        screen->autorelease();
        return screen;
    }
    bool init() override {
        engine::Layer::init();
        setTouchEnabled(true);  // standard delegate
        engine::Menu* menu = engine::Menu::create();
        // The first button has the same place as a single OK, so a tap that went through the
        // dialog would be counted.
        for (Point at : {Point(480, 300), Point(100, 100)}) {
            engine::Sprite* picture = engine::Sprite::create("ScreenButton.png");
            engine::MenuItemSprite* item =
                engine::MenuItemSprite::create(picture, nullptr, this, menu_selector(ScreenBelow::press));
            item->setPosition(at);
            menu->addChild(item);
        }
        addChild(menu, 4);
        engine::Layer* targeted = engine::Layer::create();
        targeted->setTouchMode(TouchMode::OneByOne);
        targeted->setTouchPriority(0);
        targeted->setTouchEnabled(true);
        addChild(targeted);
        m_targeted = targeted;
        return true;
    }
    void ccTouchesBegan(const std::vector<engine::Touch*>& touches) override { standardTouches += touches.size(); }
    void press(engine::Ref*) { ++presses; }

    int presses = 0;
    size_t standardTouches = 0;
    engine::Layer* m_targeted = nullptr;
};

TEST_F(WarningMenuTest, SwallowsTouchesBelowWhileItsOwnButtonWorks) {
    ScreenBelow* screen = ScreenBelow::create();
    scene()->addChild(screen);
    tapAt(100, 100);
    ASSERT_EQ(screen->presses, 1);           // the screen works without a dialog
    ASSERT_EQ(screen->standardTouches, 0u);  // its menu swallowed that one
    tapAt(700, 500);
    ASSERT_EQ(screen->standardTouches, 1u);
    // The counters start again from zero, so anything counted while the dialog is up must have
    // come through it.
    screen->presses = 0;
    screen->standardTouches = 0;

    DDWarningMenu* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // A screen button, bare ground and a spot near a corner: the dialog must hold touches over the
    // whole screen, not only over its box.
    for (Point at : {Point(100, 100), Point(700, 500), Point(20, 620)}) tapAt(at.x, at.y);
    EXPECT_EQ(screen->presses, 0);
    EXPECT_EQ(screen->standardTouches, 0u);
    EXPECT_TRUE(m_listener.buttons.empty());

    tapAt(480, 300);  // OK, right over the screen's button
    EXPECT_EQ(m_listener.buttons, std::vector<int>{DDWarningProp::kButtonOK});
    EXPECT_EQ(screen->presses, 0);
    EXPECT_EQ(dialogsOn(scene()), 0u);  // removed (and gone)

    tapAt(100, 100);
    EXPECT_EQ(screen->presses, 1);
}

TEST_F(WarningMenuTest, WorksWithoutAnyPicture) {
    // Under this policy a missing picture gives no sprite, so box and OK button stay null and the
    // calls below have to cope with that.
    engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Strict);
    DDWarningMenu* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getBox(), nullptr);
    EXPECT_EQ(dialog->getOkItem(), nullptr);
    dialog->setBackupButton(true);
    dialog->setAutoRemove(true);
    tapAt(480, 300);  // swallowed, nothing to press
    // Past the two seconds: the timed removal must not depend on the box or the button, or a
    // dialog without OK would block the screen for good.
    run(2.2);
    EXPECT_EQ(dialogsOn(scene()), 0u);  // removed (and gone)
}

// The server client's re-login dialog.
class ReloginDialogTest : public servertest::ServerClientTest {
protected:
    void SetUp() override {
        servertest::ServerClientTest::SetUp();
        // OK has to exist to be tapped, and the strict policy would leave it null when its picture
        // is missing.
        engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Placeholder);
    }
    void TearDown() override {
        servertest::ServerClientTest::TearDown();
        // Placeholders are dropped from the cache before the strict policy returns, or a later
        // test could still find them there.
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Strict);
    }
};

TEST_F(ReloginDialogTest, OkEmptiesUserNumberLogsInAgainAndShowsTheCastle) {
    // This login gives the client the name and password that the second login must send again.
    CConnectServer::sharedConnectServer()->LogIn("lord", "secret");
    ASSERT_TRUE(flush());
    // Forgets the requests of the first login, so sentPaths() below lists only new ones.
    transport->clear();
    setGlobalText(g_szUserID, "10001");

    HttpPost::processError(5, 438);
    engine::Node* node = scene->getChildByTag(550);
    ASSERT_NE(node, nullptr);
    auto* dialog = dynamic_cast<DDWarningMenu*>(node);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getMode(), DDWarningMenu::kModeLogInAgain);
    EXPECT_EQ(dialog->getZOrder(), 50000);
    EXPECT_EQ(dialog->getLabel()->getString(), "主公行动值已为0");
    // Nothing may be sent while the dialog waits for OK.
    ASSERT_TRUE(flush());
    EXPECT_TRUE(sentPaths().empty());

    testsupport::RecordingJavaBridge bridge;
    // Must be in place before the tap, which can already call into Java.
    testsupport::RecordingJavaBridge::Installed installed(&bridge);
    engine::Director::getInstance()->injectTapAt(Point(480, 300));
    EXPECT_STREQ(g_szUserID, "");
    EXPECT_EQ(warningDialogs(), 0u);

    ASSERT_TRUE(flush());
    const std::vector<std::string> paths = sentPaths();
    if (g_b360Version || g_bPPVersion) {
        // The channel builds log in through their channel.
        EXPECT_EQ(paths, std::vector<std::string>{"/?ac=getsn"});
        // Only with g_b360Version does the login reach logInGame on the bridge; the other channel
        // build must not call it.
        EXPECT_EQ(bridge.count("logInGame"), g_b360Version ? 1u : 0u);
    } else {
        ASSERT_EQ(paths.size(), 2u);
        EXPECT_EQ(paths[0], "/?ac=getsn");
        // rfind at position 0 tests for a prefix. The value after sn= is left open, so the name
        // and password behind it are looked for separately.
        EXPECT_EQ(paths[1].rfind("/?ct=info&sn=", 0), 0u) << paths[1];
        EXPECT_NE(paths[1].find("&userid=lord&userpwd=secret"), std::string::npos) << paths[1];
    }
    EXPECT_NE(runningLayer<CMyCastle>(), nullptr);
}

}  // namespace
