/*
 * Shows how an arena fight ended and offers two ways on. init reads the outcome from g_iResult and
 * passes it to initScene for pictures and figures and to initialize_UI for the buttons, both of
 * which take their positions from layoutFor. The reward is added to the running total while the
 * screen is being built, so creating the layer changes game state. Either button empties the
 * RubbishBin, where the texture names were registered, and replaces the scene.
 */
#include "game/castle/arena/CPKResult.h"

#include <string>

#include "engine/director/Director.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "game/castle/arena/CPKSelectMenu.h"
#include "game/castle/arena/CTacticsMenu.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/stores/RubbishBin.h"
#include "game/ui/guides/DDGameGuide.h"
#include "game/ui/guides/DDGameTutorial.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

namespace {

struct Layout {
    Point portrait;
    Point prestige;
    Point reward;
    Point fights;
    Point exit;
    Point next;
};

const Layout& layoutFor(int result) {
    // The order is portrait, prestige, reward, fights, exit, next. A win differs from a draw only
    // in the portrait's place; a loss puts the three figures 40 higher and the buttons 42 and 44
    // higher.
    static const Layout kWon = {{678, 321}, {380, 290}, {440, 290}, {734, 244}, {678, 120}, {678, 194}};
    static const Layout kDraw = {{677, 363}, {380, 290}, {440, 290}, {734, 244}, {678, 120}, {678, 194}};
    static const Layout kLost = {{677, 363}, {380, 330}, {440, 330}, {734, 284}, {678, 162}, {678, 238}};
    // Any positive result is a win, 0 a draw and any negative one a loss; pictureFor splits them
    // in the same way, so picture and positions match.
    return result > 0 ? kWon : result == 0 ? kDraw : kLost;
}

LabelTTF* boxLabel(const std::string& text, const Point& at) {
    LabelTTF* label = LabelTTF::create(text, "Arial-BoldMT", 20, Size(120, 24), TextHAlignment::LEFT);
    label->setPosition(at);
    return label;
}

}  // namespace

Scene* CPKResult::scene() {
    Scene* scene = Scene::create();
    // Without a layer the caller still gets a scene, just an empty one.
    if (CPKResult* layer = CPKResult::create()) scene->addChild(layer);
    return scene;
}

CPKResult* CPKResult::create() { return createWithInit<CPKResult>(); }

const char* CPKResult::pictureFor(int result) {
    return result > 0 ? "PK_ShengLi.png" : result == 0 ? "PK_PingJu.png" : "PK_ShiBai.png";
}

bool CPKResult::init() {
    if (!ModalLayer::init()) return false;
    initScene(g_iResult);
    initialize_UI(g_iResult);

    DDGameTutorial* tutorial = DDGameTutorial::getIntance();
    // Both steps have to stand at 1 for the guide to appear. They are set to 2 below, so a later
    // result screen skips this block. The steps move on even when there is no guide to show.
    if (tutorial && tutorial->m_mapTutorial[2] == 1 && tutorial->m_mapTutorial[16] == 1) {
        if (DDGameGuide* guide = DDGameGuide::getIntance()) {
            guide->setPosition(Point(0, 0));
            addChild(guide, DDGameGuide::kZOrder);
            guide->showDialogBox(22);
        }
        tutorial->updateTutorialDB(16);
        tutorial->updateTutorialDB(2);
        tutorial->m_mapTutorial[16] = 2;
        tutorial->m_mapTutorial[2] = 2;
    }
    setTouchEnabled(true);
    return true;
}

void CPKResult::initScene(int result) {
    const Layout& layout = layoutFor(result);
    const char* portrait = g_sex == 1 ? "Icon_ZhuGong_Men.png" : "Icon_ZhuGong_Women.png";
    RubbishBin::getInstance()->addTexturePathToBin(portrait);
    // Has to happen once per fight and before the label below is made, which shows the new total:
    // 120 with a reward of 15 reads "135" beside "+15".
    g_iShengWang += g_iShengWangReward;

    const char* picture = pictureFor(result);
    RubbishBin::getInstance()->addTexturePathToBin(picture);
    m_pPicture = Sprite::create(picture);
    if (m_pPicture) {
        m_pPicture->setAnchorPoint(Point(0, 0));
        m_pPicture->setPosition(Point(0, 0));
        ScreenLayout::halveOnSmallWindowInPixels({m_pPicture});
        addChild(m_pPicture);
    }
    m_pPortrait = Sprite::create(portrait);
    if (m_pPortrait) {
        m_pPortrait->setPosition(layout.portrait);
        ScreenLayout::halveOnSmallWindowInPixels({m_pPortrait});
        addChild(m_pPortrait, kZ);
    }
    // The three figures are texts fixed at this moment; later changes to the globals do not reach
    // them.
    m_pPrestige = boxLabel(std::to_string(g_iShengWang), layout.prestige);
    addChild(m_pPrestige, kZ);
    m_pReward = boxLabel("+" + std::to_string(g_iShengWangReward), layout.reward);
    m_pReward->setColor(Color3B(10, 250, 10));
    addChild(m_pReward, kZ);
    m_pFights = LabelTTF::create(std::to_string(g_iPKRemain), "Helvetica", 20);
    m_pFights->setPosition(layout.fights);
    addChild(m_pFights, kZ);
}

void CPKResult::initialize_UI(int result) {
    const Layout& layout = layoutFor(result);
    RubbishBin* bin = RubbishBin::getInstance();
    for (const char* name :
         {"TuiChu_button.png", "TuiChu_button_click.png", "JiXu_button.png", "JiXu_button_click.png"})
        bin->addTexturePathToBin(name);
    m_pExit =
        MenuItemImage::create("TuiChu_button.png", "TuiChu_button_click.png", this, menu_selector(CPKResult::trans));
    m_pContinue = MenuItemImage::create("JiXu_button.png", "JiXu_button_click.png", this,
                                        menu_selector(CPKResult::trans_continue));
    const std::pair<MenuItem*, Point> buttons[] = {{m_pExit, layout.exit}, {m_pContinue, layout.next}};
    for (const auto& button : buttons) {
        // A button whose picture could not be made is left out, and the other still works.
        if (!button.first) continue;
        button.first->setPosition(button.second);
        ScreenLayout::halveOnSmallWindowInPixels({button.first});
        Menu* menu = Menu::createWithItem(button.first);
        // Each button has its own menu at the origin, so the layout's positions count from the
        // layer's corner.
        menu->setPosition(Point(0, 0));
        addChild(menu, kButtonZ);
    }
}

void CPKResult::trans(Ref* /*sender*/) {
    // The bin is emptied before the next scene is built, so names which that scene registers while
    // being created stay in it.
    RubbishBin::getInstance()->clearBin();
    Director::getInstance()->replaceScene(CTacticsMenu::scene());
}

// Leaves as trans does, but for the selection screen instead of the tactics screen.
void CPKResult::trans_continue(Ref* /*sender*/) {
    RubbishBin::getInstance()->clearBin();
    Director::getInstance()->replaceScene(CPKSelectMenu::scene());
}
