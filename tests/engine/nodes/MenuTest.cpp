/*
 * Drives menus through the director's touch injection and checks which item fires, how items look
 * while pressed, and who gets a touch when menus and swallowing layers compete. Buttons made by
 * the fixture report to one shared handler, which records the senders in order, so a test reads
 * the outcome from its list. Touches go through the dispatcher, which asks lower priority values
 * first and, at equal priority, the target registered last. A menu therefore has to be in the
 * running scene before a tap can reach it, and the order of the addChild calls is part of what
 * several tests check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/director/TouchDispatcher.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/MenuItemLabel.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/MenuItemToggle.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineTestFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace engine;

// Target of menu selectors.
class Handler : public Ref {
public:
    // The senders are stored without a retain, so compare the pointers but do not follow them once
    // the item may be gone.
    void onPress(Ref* sender) { pressed.push_back(sender); }
    std::vector<Ref*> pressed;
};

// A modal layer: claims and swallows every touch at -128.
class SwallowLayer : public Layer {
public:
    // Priority and mode are set before the layer enters a scene. The autorelease gives up the
    // reference from new, so the caller must add the layer to a parent, or retain it, to keep it.
    static SwallowLayer* create() {
        auto* layer = new SwallowLayer();
        layer->init();
        layer->setTouchMode(TouchMode::OneByOne);
        layer->setTouchPriority(-128);
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    // Returning true claims the touch. The counter rises just for touches that get as far as this
    // layer, so zero proves that something ahead of it took them.
    bool ccTouchBegan(Touch* /*touch*/) override {
        ++began;
        return true;
    }
    int began = 0;
};

// A button that grows while pressed, then lets the base item do its part.
class GrowButton : public MenuItemSprite {
public:
    // The two null arguments leave the item without a pressed and a disabled picture, so the
    // growth is its own sign of a press.
    static GrowButton* create(Node* normal, Ref* target, SEL_MenuHandler selector) {
        auto* item = new GrowButton();
        item->initWithNormalSprite(normal, nullptr, nullptr, target, selector);
        item->autorelease();
        return item;
    }
    void selected() override {
        // The scale is set to a fixed value and not multiplied, so repeated calls do not add up.
        setScale(1.1f);
        MenuItemSprite::selected();
    }
    void unselected() override {
        setScale(1.0f);
        MenuItemSprite::unselected();
    }
};

class MenuTest : public testsupport::EngineTestFixture {
protected:
    // The handler must exist before a test calls button, which passes it as the target. The scene
    // is already running here, so a menu added to it registers for touches at once.
    void SetUp() override {
        EngineTestFixture::SetUp();
        m_root = FileUtils::getInstance()->getResourceRoot();
        m_paths = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setResourceRoot(AT_FIXTURES_DIR "/nodes");
        FileUtils::getInstance()->setSearchPaths({});
        TextureCache::getInstance()->removeAllTextures();
        TextureCache::getInstance()->setMissingPolicy(TextureCache::MissingPolicy::Strict);
        handler = new Handler();
        scene = runEmptyScene();
    }
    // The base fixture is torn down while the handler is still alive, since menu items point to it
    // as their target. The release then gives back the reference taken by new in SetUp.
    void TearDown() override {
        EngineTestFixture::TearDown();
        handler->release();
        TextureCache::getInstance()->removeAllTextures();
        FileUtils::getInstance()->setResourceRoot(m_root);
        FileUtils::getInstance()->setSearchPaths(m_paths);
    }

    // The picture is 100x40 and centred on the position, so the item takes touches up to 50 points
    // to either side and 20 above or below. The create result is used unchecked: both pictures
    // must be in the fixture folder.
    MenuItemImage* button(const Point& at) {
        MenuItemImage* item =
            MenuItemImage::create("button.png", "button_click.png", handler, menu_selector(Handler::onPress));
        item->setPosition(at);
        return item;
    }
    void tap(const Point& at) { Director::getInstance()->injectTapAt(at); }
    // Sends one phase of a touch, chosen by a pointer to a Director method. These methods take
    // window pixels, so the point is converted first. The touch id is always 0, which makes
    // successive calls in a test phases of the same finger.
    void touch(void (Director::*phase)(int, float, float), const Point& at) {
        const Point px = Director::getInstance()->convertToWindowPixels(at);
        (Director::getInstance()->*phase)(0, px.x, px.y);
    }

    Handler* handler = nullptr;
    Scene* scene = nullptr;

private:
    std::string m_root;
    std::vector<std::string> m_paths;
};

TEST_F(MenuTest, TapActivatesTheItemUnderTheFinger) {
    MenuItemImage* left = button(Point(200, 300));
    MenuItemImage* right = button(Point(600, 300));
    Menu* menu = Menu::create(left, right, nullptr);
    scene->addChild(menu);
    EXPECT_EQ(menu->getPosition(), Point(0, 0));
    EXPECT_EQ(menu->getTouchPriority(), -128);
    EXPECT_TRUE(Director::getInstance()->getTouchDispatcher()->isRegistered(menu));

    tap(Point(245, 318));  // inside the 100x40 item centred at (200, 300)
    ASSERT_EQ(handler->pressed.size(), 1u);
    EXPECT_EQ(handler->pressed[0], left);
    // Two misses: the first lies between the buttons, the second one point past the left button's
    // edge at 200 + 50 = 250. The count must stay at 1.
    tap(Point(400, 300));
    tap(Point(251, 300));
    EXPECT_EQ(handler->pressed.size(), 1u);
    tap(Point(600, 300));
    ASSERT_EQ(handler->pressed.size(), 2u);
    EXPECT_EQ(handler->pressed[1], right);

    // Leaving the scene must also take the menu out of the dispatcher, or it would go on receiving
    // touches.
    menu->removeFromParent();
    EXPECT_FALSE(Director::getInstance()->getTouchDispatcher()->isRegistered(menu));
}

TEST_F(MenuTest, OnlyVisibleEnabledItemsUnderShownAncestorsTakeTouches) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // what they change is passed in.
        void (*setup)(Layer* holder, Menu* menu, MenuItem* item);
        bool activates;
    };
    const Case cases[] = {
        {"all shown", [](Layer*, Menu*, MenuItem*) {}, true},
        {"item hidden", [](Layer*, Menu*, MenuItem* item) { item->setVisible(false); }, false},
        {"item disabled", [](Layer*, Menu*, MenuItem* item) { item->setEnabled(false); }, false},
        {"menu hidden", [](Layer*, Menu* menu, MenuItem*) { menu->setVisible(false); }, false},
        {"menu disabled", [](Layer*, Menu* menu, MenuItem*) { menu->setEnabled(false); }, false},
        {"parent layer hidden", [](Layer* holder, Menu*, MenuItem*) { holder->setVisible(false); }, false},
        {"item re-enabled",
         [](Layer*, Menu*, MenuItem* item) {
             // Disabling and enabling again must leave nothing behind that blocks the item.
             item->setEnabled(false);
             item->setEnabled(true);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler is shared by the cases, so presses from the previous one must be cleared
        // before counting.
        handler->pressed.clear();
        Layer* holder = Layer::create();
        MenuItemImage* item = button(Point(480, 320));
        Menu* menu = Menu::create(item);
        holder->addChild(menu);
        scene->addChild(holder);
        c.setup(holder, menu, item);
        tap(Point(480, 320));
        EXPECT_EQ(handler->pressed.size(), c.activates ? 1u : 0u);
        // Without the removal this case's menu would still lie under the same point and could
        // answer the next case's tap.
        holder->removeFromParent();
        runFrames(1);
    }

    // A hidden item on top does not hide the visible one below it.
    MenuItemImage* below = button(Point(480, 320));
    MenuItemImage* above = button(Point(480, 320));
    Menu* menu = Menu::create(below, above);
    scene->addChild(menu);
    above->setVisible(false);
    handler->pressed.clear();
    tap(Point(480, 320));
    ASSERT_EQ(handler->pressed.size(), 1u);
    EXPECT_EQ(handler->pressed[0], below);
}

TEST_F(MenuTest, PressSelectsMovingReselectsLiftingActivates) {
    MenuItemImage* item = button(Point(200, 300));
    // The items span 150 to 250 and 270 to 370, which leaves a gap of 20 points with x = 260 in
    // its middle.
    MenuItemImage* neighbour = button(Point(320, 300));
    scene->addChild(Menu::create(item, neighbour));
    Node* normal = item->getNormalImage();
    Node* pressed = item->getSelectedImage();
    ASSERT_NE(pressed, nullptr);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());

    touch(&Director::injectTouchBegin, Point(200, 300));
    EXPECT_TRUE(item->isSelected());
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(pressed->isVisible());
    touch(&Director::injectTouchMove, Point(320, 300));
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(neighbour->isSelected());
    touch(&Director::injectTouchMove, Point(260, 300));  // between the two
    EXPECT_FALSE(neighbour->isSelected());
    // Lifting the finger in the gap activates neither item, although both were selected during
    // this touch.
    touch(&Director::injectTouchEnd, Point(260, 300));
    EXPECT_TRUE(handler->pressed.empty());
    EXPECT_TRUE(normal->isVisible());

    // The touch leaves the item and comes back before it ends. The item is selected again, so what
    // counts is where the finger lifts and not whether it stayed inside.
    touch(&Director::injectTouchBegin, Point(200, 300));
    touch(&Director::injectTouchMove, Point(700, 300));
    touch(&Director::injectTouchMove, Point(210, 290));
    EXPECT_TRUE(item->isSelected());
    touch(&Director::injectTouchEnd, Point(210, 290));
    EXPECT_FALSE(item->isSelected());
    ASSERT_EQ(handler->pressed.size(), 1u);
    EXPECT_EQ(handler->pressed[0], item);

    // A cancelled touch only unselects.
    touch(&Director::injectTouchBegin, Point(200, 300));
    // The count stays at 1 from the tap before, so the cancel did not run the callback.
    Director::getInstance()->injectTouchCancel(0);
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(handler->pressed.size(), 1u);
}

TEST_F(MenuTest, ToggleIndexAdvancesOnActivation) {
    std::vector<unsigned int> seen;
    MenuItemImage* off = MenuItemImage::create("button_off.png", "button_off.png");
    MenuItemImage* on = MenuItemImage::create("button.png", "button_click.png");
    // The toggle itself carries the callback; its two sub-items have none. The list is captured by
    // reference and must outlive the taps.
    MenuItemToggle* toggle = MenuItemToggle::createWithCallback(
        [&](Ref* sender) { seen.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex()); }, {off, on});
    toggle->setPosition(Point(764, 594));
    scene->addChild(Menu::create(toggle));
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_EQ(toggle->getContentSize(), Size(100, 40));
    // The shown sub-item is a child of the toggle under a fixed tag. A switch swaps that child,
    // which is why the hidden one has no parent further down.
    EXPECT_EQ(toggle->getChildByTag(MenuItemToggle::kCurrentItemTag), off);

    tap(Point(764, 594));
    tap(Point(764, 594));
    tap(Point(764, 594));
    // The index moves on before the callback runs, so the callback sees the new value. Starting
    // from 0 with two sub-items, three taps give 1, then back to 0, then 1.
    EXPECT_EQ(seen, (std::vector<unsigned int>{1, 0, 1}));
    EXPECT_EQ(toggle->selectedItem(), on);
    EXPECT_EQ(toggle->getChildByTag(MenuItemToggle::kCurrentItemTag), on);
    EXPECT_EQ(off->getParent(), nullptr);
    EXPECT_EQ(toggle->describeExtra(), "index=1 texture=button.png");

    // Setting the index from code switches the picture but does not run the callback: the list
    // still holds three entries at the end of the test.
    toggle->setSelectedIndex(0);
    EXPECT_EQ(toggle->selectedItem(), off);
    testsupport::LogCapture log;
    // Valid indexes are 0 and 1. An index past the end is logged and the old one is kept.
    toggle->setSelectedIndex(2);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_TRUE(log.contains("no sub-item 2"));

    // Disabling the toggle reaches the shown sub-item as well, and a tap no longer advances the
    // index.
    toggle->setEnabled(false);
    EXPECT_FALSE(off->isEnabled());
    tap(Point(764, 594));
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(MenuTest, MenuRegisteredAfterASwallowingLayerAtTheSamePriorityGetsTheTap) {
    // Both use priority -128, so the order of registration decides. The layer enters first and the
    // menu last, which puts the menu ahead.
    SwallowLayer* modal = SwallowLayer::create();
    scene->addChild(modal);
    MenuItemImage* ok = button(Point(480, 300));
    scene->addChild(Menu::create(ok));

    tap(Point(480, 300));
    ASSERT_EQ(handler->pressed.size(), 1u);
    EXPECT_EQ(modal->began, 0);  // the menu swallowed it
    tap(Point(100, 100));        // no item there: the layer below takes it
    EXPECT_EQ(modal->began, 1);
}

TEST_F(MenuTest, ASwallowingLayerRegisteredLaterBlocksTheMenuBelow) {
    scene->addChild(Menu::create(button(Point(480, 300))));
    // A dialog with its own button on top of the screen.
    SwallowLayer* dialog = SwallowLayer::create();
    MenuItemImage* dialogOk = button(Point(200, 100));
    // The dialog's menu is attached while the dialog is still outside the scene, so it registers
    // when the dialog enters, after the dialog itself.
    dialog->addChild(Menu::create(dialogOk));
    scene->addChild(dialog, 320);

    tap(Point(480, 300));
    EXPECT_TRUE(handler->pressed.empty());
    EXPECT_EQ(dialog->began, 1);
    tap(Point(200, 100));  // the dialog's own menu entered after the dialog: it is asked first
    ASSERT_EQ(handler->pressed.size(), 1u);
    EXPECT_EQ(handler->pressed[0], dialogOk);
    EXPECT_EQ(dialog->began, 1);

    // Closing the dialog from its own button must not break the dispatch.
    dialogOk->setCallback([dialog](Ref*) { dialog->removeFromParent(); });
    tap(Point(200, 100));
    runFrames(1);
    // One child is left, the first menu; the dialog took its own menu with it.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    tap(Point(480, 300));
    EXPECT_EQ(handler->pressed.size(), 2u);
}

TEST_F(MenuTest, SubclassSelectionBehaviourAndPriorityChange) {
    GrowButton* grow = GrowButton::create(Sprite::create("button.png"), handler, menu_selector(Handler::onPress));
    grow->setPosition(Point(100, 100));
    Menu* menu = Menu::create(grow);
    scene->addChild(menu);
    touch(&Director::injectTouchBegin, Point(100, 100));
    EXPECT_FLOAT_EQ(grow->getScale(), 1.1f);
    EXPECT_TRUE(grow->isSelected());
    EXPECT_TRUE(grow->getNormalImage()->isVisible());  // no pressed picture: the normal one stays
    touch(&Director::injectTouchEnd, Point(100, 100));
    EXPECT_FLOAT_EQ(grow->getScale(), 1.0f);
    EXPECT_EQ(handler->pressed.size(), 1u);

    // Moved behind a swallowing layer by its priority.
    SwallowLayer* front = SwallowLayer::create();
    // Replaces the -128 from create. A lower value is asked first, so at -200 this layer comes
    // before the menu at -128 and swallows the tap.
    front->setTouchPriority(-200);
    scene->addChild(front);
    tap(Point(100, 100));
    EXPECT_EQ(handler->pressed.size(), 1u);
    // The menu is already registered, so the change must reorder the dispatcher at once: -300 now
    // comes before -200.
    menu->setTouchPriority(-300);
    tap(Point(100, 100));
    EXPECT_EQ(handler->pressed.size(), 2u);
}

// Items are laid out around the menu's origin, the first one on top or at the left. Vertically the
// step is the height of 40 plus a default gap of 5, so the centres lie at 45, 0 and -45.
// Horizontally it is the width of 100 plus the given 10, so -110, 0 and 110. The menu needs no
// scene for this.
TEST_F(MenuTest, AlignItems) {
    MenuItemImage* a = button(Point());
    MenuItemImage* b = button(Point());
    MenuItemImage* c = button(Point());
    Menu* menu = Menu::create(a, b, c);
    menu->alignItemsVertically();
    EXPECT_EQ(a->getPosition(), Point(0, 45));
    EXPECT_EQ(b->getPosition(), Point(0, 0));
    EXPECT_EQ(c->getPosition(), Point(0, -45));
    menu->alignItemsHorizontallyWithPadding(10);
    EXPECT_EQ(a->getPosition(), Point(-110, 0));
    EXPECT_EQ(b->getPosition(), Point(0, 0));
    EXPECT_EQ(c->getPosition(), Point(110, 0));
}

TEST_F(MenuTest, ImageAndLabelItems) {
    testsupport::LogCapture log;
    EXPECT_EQ(MenuItemImage::create("missing.png", "button_click.png"), nullptr);
    EXPECT_TRUE(log.contains("MenuItemImage: no normal picture missing.png"));

    MenuItemImage* disabled = MenuItemImage::create("button.png", "button_click.png", "button_off.png");
    // The third picture stands in for the normal one while the item is disabled, so exactly one of
    // the two is visible.
    disabled->setEnabled(false);
    EXPECT_TRUE(disabled->getDisabledImage()->isVisible());
    EXPECT_FALSE(disabled->getNormalImage()->isVisible());
    EXPECT_EQ(disabled->getClassName(), "MenuItemImage");
    EXPECT_EQ(disabled->describeExtra(), "texture=button.png");
    // The opacity is passed on to the normal picture even though it is hidden at this point.
    disabled->setOpacity(128);
    EXPECT_EQ(disabled->getNormalImage()->getOpacity(), 128);

    LabelTTF* text = LabelTTF::create("开始", "Arial-BoldMT", 20);
    MenuItemLabel* label = MenuItemLabel::create(text, handler, menu_selector(Handler::onPress));
    // The item takes its size from the label: two characters at 20 make 40. Changing the text
    // through the item must resize it too, and four characters give 80.
    EXPECT_EQ(label->getContentSize(), Size(40, 24));
    EXPECT_EQ(label->describeExtra(), "text=\"开始\"");
    label->setString("开始游戏");
    EXPECT_EQ(label->getString(), "开始游戏");
    EXPECT_EQ(label->getContentSize(), Size(80, 24));
    label->setPosition(Point(480, 100));
    scene->addChild(Menu::create(label));

    touch(&Director::injectTouchBegin, Point(480, 100));
    // The growth to 1.2 is spread over several frames, so the test runs ten before it looks.
    // Lifting the finger puts the scale back to 1 at once, with no frame in between.
    runFrames(10);
    EXPECT_NEAR(label->getScale(), 1.2f, 1e-5f);
    touch(&Director::injectTouchEnd, Point(480, 100));
    EXPECT_FLOAT_EQ(label->getScale(), 1.0f);
    EXPECT_EQ(handler->pressed.size(), 1u);

    // The item shows its disabled state by tinting the label grey, and enabling it brings back the
    // white.
    label->setEnabled(false);
    EXPECT_EQ(text->getColor(), Color3B(126, 126, 126));
    label->setEnabled(true);
    EXPECT_EQ(text->getColor(), Color3B::white());
}

}  // namespace
