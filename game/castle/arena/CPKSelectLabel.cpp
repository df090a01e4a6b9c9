/*
 * Builds one row of the opponent list and starts the fight when its button is pressed. Create
 * passes the values to init, which stores them, lets setData make the child nodes and lets
 * initView set the size and anchor. The button leads to transToPKMenu, which hands the opponent to
 * CPKScene through the global g_iOpponentID.
 */
#include "game/castle/arena/CPKSelectLabel.h"

#include "engine/director/Director.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Utf8.h"
#include "game/castle/arena/CPKScene.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/stores/RubbishBin.h"
#include "game/ui/dialogs/myPopUpMenu.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

namespace {

const float kIconScale = 0.65f;
const float kIconX[] = {34, 83, 136, 180, 230};

// The limit counts bytes, not characters: a common Chinese character takes three in UTF-8, so a
// name of 63 bytes holds at most 21 of them.
std::string cut(const std::string& text, size_t most) { return text.substr(0, utf8::fitBytes(text, most)); }

LabelTTF* rowLabel(const std::string& text, const Point& at, float width) {
    LabelTTF* label =
        LabelTTF::create(text, "Arial-BoldMT", 22, Size(width, 30), TextHAlignment::LEFT, TextVAlignment::CENTER);
    label->setPosition(at);
    return label;
}

}  // namespace

CPKSelectLabel* CPKSelectLabel::Create(const std::string& name, int id, const std::string& first,
                                       const std::string& second, int vip, const std::string& icon1,
                                       const std::string& icon2, const std::string& icon3, const std::string& icon4,
                                       const std::string& icon5) {
    return createWithInit<CPKSelectLabel>(name, id, first, second, vip,
                                          std::vector<std::string>{icon1, icon2, icon3, icon4, icon5});
}

bool CPKSelectLabel::init(const std::string& name, int id, const std::string& first, const std::string& second, int vip,
                          const std::vector<std::string>& icons) {
    if (!Node::init()) return false;
    m_sName = cut(name, kNameBytes);
    m_iID = id;
    m_sFirst = cut(first, kTextBytes);
    m_sSecond = cut(second, kTextBytes);
    m_iVip = vip;
    m_iconFiles = icons;
    // setData reads the members set above, so it must come after them.
    setData();
    initView();
    return true;
}

Point CPKSelectLabel::iconPoint(int k) { return Point(kIconX[k], 34); }

void CPKSelectLabel::setData() {
    if (Sprite* background = Sprite::create("Players_Massage_Di.png")) {
        background->setAnchorPoint(Point(0, 0));
        background->setPosition(Point(0, 0));
        ScreenLayout::halveOnSmallWindowInPixels({background});
        addChild(background);
    }
    m_pName = rowLabel(m_sName, Point(166, 84), 200);
    addChild(m_pName);
    m_pFirst = rowLabel(m_sFirst, Point(322, 84), 100);
    addChild(m_pFirst);
    m_pSecond = rowLabel(m_sSecond, Point(432, 84), 100);
    m_pSecond->setVisible(false);
    addChild(m_pSecond);
    // A VIP value of 0 or less makes no label, and m_pVip stays null.
    if (m_iVip > 0) {
        m_pVip = LabelTTF::create("VIP " + std::to_string(m_iVip), "Arial-BoldMT", 20);
        m_pVip->setColor(Color3B(235, 235, 15));
        m_pVip->setPosition(Point(184, 84));
        addChild(m_pVip);
    }
    // Five entries are set up front so that the index remains the hero's place: with "NULL" in
    // place 1, m_icons[1] stays null and place 2 is still at index 2.
    m_icons.assign(5, nullptr);
    for (int k = 0; k < 5 && k < static_cast<int>(m_iconFiles.size()); ++k) {
        if (m_iconFiles[k] == "NULL") continue;
        Sprite* icon = Sprite::create(m_iconFiles[k]);
        if (!icon) continue;
        icon->setScale(kIconScale);
        icon->setPosition(iconPoint(k));
        ScreenLayout::halveOnSmallWindowInPixels({icon});
        addChild(icon);
        m_icons[k] = icon;
    }
    m_pChallenge = MenuItemImage::create("challenge_button.png", "challenge_button_click.png", this,
                                         menu_selector(CPKSelectLabel::transToPKMenu));
    if (m_pChallenge) {
        m_pChallenge->setPosition(Point(370, 36));
        ScreenLayout::halveOnSmallWindowInPixels({m_pChallenge});
        Menu* menu = Menu::createWithItem(m_pChallenge);
        menu->setPosition(Point(0, 0));
        addChild(menu, kMenuZ);
    }
}

void CPKSelectLabel::initView() {
    setContentSize(Size(kWidth, kHeight));
    // With the anchor in the middle, the row's position is its centre: placed at x = 244, it
    // reaches from 244 - 232 = 12 to 476.
    setAnchorPoint(Point(0.5f, 0.5f));
}

void CPKSelectLabel::transToPKMenu(Ref* /*sender*/) {
    // With no fights left, the player gets a message and the scene stays, leaving g_iOpponentID
    // untouched.
    if (g_iPKRemain < 1) {
        myPopUpMenu* box = myPopUpMenu::getInstance();
        box->popUpMenu(nullptr, 1, myPopUpMenu::kKindMessage);
        box->setWarningString("今日竞技次数已用完，/n请使用演武令。");
        return;
    }
    RubbishBin::getInstance()->clearBin();
    // Must be set before the new scene's GetData runs, which puts it in the request. The bin is
    // cleared first, before the new scene lists its own textures in it.
    g_iOpponentID = m_iID;
    Director::getInstance()->replaceScene(CPKScene::scene());
}
