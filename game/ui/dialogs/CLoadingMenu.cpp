/*
 * Builds a touch-enabled layer with a hidden picture and a loading label, which stays up until
 * removeCover() detaches it. A missing picture or label is tolerated and init() still succeeds.
 */
#include "game/ui/dialogs/CLoadingMenu.h"

#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"

using namespace engine;

namespace {

constexpr int kPartsZ = 50;

}  // namespace

CLoadingMenu* CLoadingMenu::create() { return engine::createWithInit<CLoadingMenu>(); }

bool CLoadingMenu::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);

    m_pPicture = Sprite::create("Icon_ZhuGong_Men.png");
    if (m_pPicture) {
        m_pPicture->setAnchorPoint(Point(0, 0));
        m_pPicture->setPosition(Point(0, 0));
        m_pPicture->setVisible(false);
        addChild(m_pPicture, kPartsZ);
    }

    m_pLabel = LabelTTF::create("加载中...", "Arial-BoldMT", 20);
    if (m_pLabel) {
        m_pLabel->setPosition(Point(240, 180));
        addChild(m_pLabel, kPartsZ);
    }
    return true;
}

void CLoadingMenu::removeCover() {
    // Without a parent there is nothing to detach from, so the call does nothing.
    if (getParent()) removeFromParentAndCleanup(true);
}
