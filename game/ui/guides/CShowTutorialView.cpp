/*
 * Runs a slide show in a modal layer. showNewbieTutorial builds a page layer with the first slide
 * and three buttons, NextButton changes the slide's texture and swaps the buttons on the last
 * page, and ConfirmButton and JumpButton both go through close. Slide and buttons hang under the
 * page layer, so removing that layer removes them together.
 */
#include "game/ui/guides/CShowTutorialView.h"

#include <cstdio>

#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/TextureCache.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

namespace {

constexpr int kSlideZ = 1;
constexpr int kMenuZ = 3;
constexpr int kNewbiePages = 3;

}  // namespace

CShowTutorialView* CShowTutorialView::create() { return engine::createWithInit<CShowTutorialView>(); }

bool CShowTutorialView::init() {
    if (!ModalLayer::init()) return false;
    setTouchEnabled(true);
    return true;
}

void CShowTutorialView::showNewbieTutorial() {
    // A second call starts over: the old layer goes with its slide and buttons, and the pointers
    // to them are overwritten below.
    if (m_pPageLayer) m_pPageLayer->removeFromParentAndCleanup(true);
    m_pPageLayer = Layer::create();
    m_pPageLayer->setPosition(Point(0, 0));
    addChild(m_pPageLayer);

    m_pSlide = Sprite::create("shuoMing_1.png");
    if (m_pSlide) {
        m_pSlide->setPosition(ScreenLayout::windowMiddle());
        m_pPageLayer->addChild(m_pSlide, kSlideZ);
    }

    m_pOkItem = MenuItemImage::create("ZhiDaoLe_button.png", "ZhiDaoLe_button_click.png", this,
                                      menu_selector(CShowTutorialView::ConfirmButton));
    m_pNextItem = MenuItemImage::create("Next_button.png", "Next_button_click.png", this,
                                        menu_selector(CShowTutorialView::NextButton));
    m_pSkipItem = MenuItemImage::create("TiaoGuo_button.png", "TiaoGuo_button_click.png", this,
                                        menu_selector(CShowTutorialView::JumpButton));
    Menu* menu = Menu::create();
    menu->setPosition(Point(0, 0));
    const struct {
        MenuItemSprite* item;
        Point position;
    } buttons[] = {{m_pOkItem, Point(480, 76)}, {m_pNextItem, Point(582, 90)}, {m_pSkipItem, Point(376, 90)}};
    for (const auto& button : buttons) {
        if (!button.item) continue;
        button.item->setPosition(button.position);
        menu->addChild(button.item);
    }
    // OK takes the place of Next and Skip on the last page, so it stays hidden until NextButton
    // gets there.
    if (m_pOkItem) m_pOkItem->setVisible(false);
    m_pPageLayer->addChild(menu, kMenuZ);

    ScreenLayout::halveOnSmallFrame({m_pSlide, m_pOkItem, m_pNextItem, m_pSkipItem});
    m_iPage = 1;
    // With 3 pages, two taps on Next go from 1 to 2 to 3, and the second one brings up OK.
    m_iPageCount = kNewbiePages;
}

void CShowTutorialView::NextButton(Ref* /*sender*/) {
    if (m_iPage >= m_iPageCount) return;
    ++m_iPage;
    char file[32];
    std::snprintf(file, sizeof file, "shuoMing_%d.png", m_iPage);
    if (m_pSlide) {
        // If the picture cannot be loaded the former slide stays, but the page still counts, so OK
        // can be reached.
        if (Texture2D* texture = TextureCache::getInstance()->addImage(file)) {
            m_pSlide->setTexture(texture);
            // The visible rectangle comes from the new texture, as slides may differ in size.
            m_pSlide->setTextureRect(Rect(Point(), texture->getContentSize()));
        }
    }
    if (m_iPage == m_iPageCount) {
        if (m_pOkItem) m_pOkItem->setVisible(true);
        if (m_pNextItem) m_pNextItem->setVisible(false);
        if (m_pSkipItem) m_pSkipItem->setVisible(false);
    }
}

void CShowTutorialView::ConfirmButton(Ref* /*sender*/) { close(); }

void CShowTutorialView::JumpButton(Ref* /*sender*/) { close(); }

void CShowTutorialView::close() {
    if (m_pPageLayer) {
        m_pPageLayer->removeFromParentAndCleanup(true);
        // These point at children of the layer just removed, so they are cleared with it.
        m_pPageLayer = nullptr;
        m_pSlide = nullptr;
        m_pOkItem = m_pNextItem = m_pSkipItem = nullptr;
    }
    // Comes last: the parent may hold the last reference, so no member may be used after this.
    removeFromParentAndCleanup(true);
}
