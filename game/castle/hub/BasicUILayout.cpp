/*
 * Builds the strip of menu buttons and turns a press into a change of scene. Creation fills two
 * parallel lists, menus and items, in the order of the button table, but attaches no menu;
 * unlockingGameMenu later adds the ones that fit the lord level and places their items. A press
 * stores the button's tag and starts a timer, and doDelay then compares that tag with
 * g_iCurrentMenu and replaces the scene if they differ.
 */
#include "game/castle/hub/BasicUILayout.h"

#include "engine/director/Director.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "game/castle/arena/CTacticsMenu.h"
#include "game/castle/hub/CMyCastle.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/stores/RubbishBin.h"
#include "game/items/equipment/CEquipmentMenu.h"
#include "game/items/gems/CEnchantMenu.h"
#include "game/items/gems/CMosaicMenu.h"
#include "game/items/shops/CEquipmentShop.h"
#include "game/items/storage/CStorageEquipment.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

namespace {

struct Button {
    const char* picture;
    const char* pressed;
    int tag;
};

// The index here is also the index into m_menus, m_items and the two tables below. The back button
// must stay last, because unlockingGameMenu places entry kButtonCount - 1 apart from the rest.
const Button kButtons[BasicUILayout::kButtonCount] = {
    {"ShangCheng.png", "ShangCheng_click.png", 107},
    {"CangKu.png", "CangKu_click.png", 102},
    {"JingJi.png", "JingJi_click.png", 106},
    {"BaoShi.png", "BaoShi_click.png", 103},
    {"QiangHua.png", "QiangHua_click.png", 104},
    {"JiangLing.png", "JiangLing_click.png", 105},
    {"FanHui.png", "FanHui_click.png", BasicUILayout::kBackTag},
};

// Buttons 0 to 5 shown up to lord level 3 and above it.
const bool kShownLow[6] = {true, true, false, true, true, true};
const bool kShownHigh[6] = {true, true, true, true, true, true};

bool isSmallWindow() { return ScreenLayout::isSmallWindowInPixels(); }

}  // namespace

BasicUILayout* BasicUILayout::create() {
    BasicUILayout* strip = createWithInit<BasicUILayout>();
    if (strip) strip->setData();
    return strip;
}

BasicUILayout::~BasicUILayout() {
    // Balances the retain in setData, which covers menus that never got a parent.
    for (Menu* menu : m_menus) menu->release();
}

void BasicUILayout::setData() {
    // A second call would append another seven entries and break the size test in
    // unlockingGameMenu.
    if (!m_items.empty()) return;
    for (const Button& button : kButtons) {
        RubbishBin::getInstance()->addTexturePathToBin(button.pressed);
        RubbishBin::getInstance()->addTexturePathToBin(button.picture);
        MenuItem* item =
            MenuItemImage::create(button.picture, button.pressed, this, menu_selector(BasicUILayout::transtMenu));
        Menu* menu = Menu::create();
        menu->setPosition(Point(0, 0));
        // No parent holds the menu until unlockingGameMenu adds it, so this reference keeps it
        // alive meanwhile.
        menu->retain();
        if (item) {
            item->setTag(button.tag);
            if (isSmallWindow()) item->setScale(0.5f);
            menu->addChild(item);
        }
        m_menus.push_back(menu);
        // A null item is stored too, so that later buttons keep their index.
        m_items.push_back(item);
    }
    m_pBacking = Sprite::create("BeiJing_Tiao.jpg");
    if (m_pBacking) {
        m_pBacking->setScale(isSmallWindow() ? 1.0f : 2.0f);
        m_pBacking->setAnchorPoint(Point(0, 0));
        m_pBacking->setPosition(Point(0, 0));
        addChild(m_pBacking, kBackingZ);
    }
}

void BasicUILayout::unlockingGameMenu(int level) {
    if (m_menus.size() != kButtonCount) return;
    const bool* shown = level <= 3 ? kShownLow : kShownHigh;
    int k = 0;
    for (int i = 0; i < kButtonCount - 1; ++i) {
        if (!shown[i]) continue;
        if (!m_menus[i]->getParent()) addChild(m_menus[i], kButtonZ);
        // k counts only shown buttons, so a hidden one leaves no gap. At level 3 the arena is
        // skipped and gems get k = 2, x = 728; at level 4 they get k = 3, x = 640.
        if (m_items[i]) m_items[i]->setPosition(Point(904.0f - 88.0f * static_cast<float>(k), 42.0f));
        ++k;
    }
    Menu* back = m_menus[kButtonCount - 1];
    if (!back->getParent()) addChild(back, kBackZ);
    if (m_items[kButtonCount - 1]) m_items[kButtonCount - 1]->setPosition(Point(60, 42));
}

void BasicUILayout::transtMenu(Ref* sender) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    const Node* node = dynamic_cast<Node*>(sender);
    // Another press within the delay overwrites the tag, so the last button pressed decides the
    // screen.
    m_iPendingTag = node ? node->getTag() : 0;
    schedule(schedule_selector(BasicUILayout::doDelay), kSwitchDelay);
}

void BasicUILayout::doDelay(float /*dt*/) {
    // The timer would otherwise repeat; this makes it fire once for each press.
    unschedule(schedule_selector(BasicUILayout::doDelay));
    RubbishBin::getInstance()->clearBin();
    if (m_iPendingTag == g_iCurrentMenu) return;

    g_iCurrentMenu = m_iPendingTag;
    Layer* screen = nullptr;
    switch (m_iPendingTag) {
    case 107: screen = CEquipmentShop::create(); break;
    case 102: screen = CStorageEquipment::create(); break;
    case 106: screen = CTacticsMenu::create(); break;
    case 103: screen = CMosaicMenu::create(); break;
    case 104: screen = CEnchantMenu::create(); break;
    case 105: screen = CEquipmentMenu::create(); break;
    case kBackTag: screen = CMyCastle::create(); break;
    default: return;
    }
    Scene* next = Scene::create();
    if (screen) next->addChild(screen);
    Director::getInstance()->replaceScene(next);
}
