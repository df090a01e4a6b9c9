/*
 * Shows the sound settings as two check boxes whose first state is read from DDPlayMusic. After
 * that each press goes straight to DDPlayMusic, so a change takes effect at once and there is
 * nothing to confirm or undo when the panel closes. The boxes and the back button share one menu
 * above the panel picture.
 */
#include "game/ui/dialogs/CSoundOption.h"

#include <vector>

#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/MenuItemToggle.h"
#include "engine/nodes/Sprite.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/channel/ppSKDController.h"
#include "game/ui/layout/ScreenLayout.h"

CSoundOption* CSoundOption::create() { return engine::createWithInit<CSoundOption>(); }

engine::MenuItemToggle* CSoundOption::makeCheckBox(bool ticked, engine::SEL_MenuHandler handler) {
    // State 0 ticked, state 1 not ticked.
    engine::MenuItemImage* on = engine::MenuItemImage::create("Gou_click.png", "Gou_click.png");
    engine::MenuItemImage* off = engine::MenuItemImage::create("Gou.png", "Gou.png");
    // A box needs both pictures; if one is missing the result is null and init() leaves that box
    // out.
    if (!on || !off) return nullptr;
    engine::MenuItemToggle* box = engine::MenuItemToggle::createWithTarget(this, handler, on, off);
    // Index 0 is the ticked picture because it is passed first above; swapping the two would
    // invert what the box shows.
    if (box) box->setSelectedIndex(ticked ? 0 : 1);
    return box;
}

bool CSoundOption::init() {
    if (!ModalLayer::init()) return false;

    DDPlayMusic* music = DDPlayMusic::getIntance();

    m_panel = engine::Sprite::create("XiTongXuanXiang.png");
    if (m_panel) {
        m_panel->setAnchorPoint(engine::Point(0, 0));
        m_panel->setPosition(engine::Point(0, 0));
        addChild(m_panel, 1);
    }

    m_backButton =
        engine::MenuItemImage::create("s_back.png", "s_back_click.png", this, menu_selector(CSoundOption::backGame));
    m_effectToggle = makeCheckBox(music->isEffectOn(), menu_selector(CSoundOption::soundSwitch));
    m_musicToggle = makeCheckBox(music->isMusicOn(), menu_selector(CSoundOption::musicSwitch));

    // Only items that were created go into the list, so the menu receives no null entries.
    std::vector<engine::MenuItem*> items;
    if (m_backButton) {
        m_backButton->setPosition(engine::Point(784, 504));
        items.push_back(m_backButton);
    }
    if (m_effectToggle) {
        m_effectToggle->setPosition(engine::Point(528, 360));
        items.push_back(m_effectToggle);
    }
    if (m_musicToggle) {
        m_musicToggle->setPosition(engine::Point(528, 270));
        items.push_back(m_musicToggle);
    }
    // Every picture at half scale when the window is 320 pixels high.
    ScreenLayout::halveOnSmallWindowInPixels({m_panel, m_backButton, m_effectToggle, m_musicToggle});

    m_menu = engine::Menu::createWithArray(items);
    // The menu is the one part init() can't do without, since nothing else here carries the back
    // button.
    if (!m_menu) return false;
    // At the origin, so the item positions above are also positions in the dialog.
    m_menu->setPosition(engine::Point(0, 0));
    addChild(m_menu, 4);

    setTouchEnabled(true);
    return true;
}

// Flips the stored setting without touching the box. The two agree because init() set the box from
// the same state, so a switch made elsewhere while the panel is open would not show.
void CSoundOption::soundSwitch(engine::Ref* /*sender*/) { DDPlayMusic::getIntance()->switchEffect(); }

void CSoundOption::musicSwitch(engine::Ref* /*sender*/) { DDPlayMusic::getIntance()->switchMusic(); }

// Nothing may use members after this call, as the parent may have held the last reference.
void CSoundOption::backGame(engine::Ref* /*sender*/) { removeFromParentAndCleanup(true); }

void CSoundOption::ppString(engine::Ref* /*sender*/) {
    // Outside the PP build the call has no effect.
    if (!g_bPPVersion) return;
    ppSKDController::sharedInstance()->ppCenterPressDown();
}
