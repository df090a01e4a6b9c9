/*
 * Builds the tab buttons and highlight picture of a row, and passes presses to one handler. The
 * static tables turn a tab into its x, picture and tag, and init() uses them for each offered tab
 * except the current one. Buttons that were made are kept in m_buttons; a null slot there is what
 * makes press() ignore a tab.
 */
#include "game/ui/widgets/HeroTabRow.h"

#include "engine/base/Create.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "game/core/stores/RubbishBin.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

HeroTabRow* HeroTabRow::create(Tab current, const std::string& markPicture, const Point& markPosition, unsigned shown,
                               Handler handler) {
    return createWithInit<HeroTabRow>(current, markPicture, markPosition, shown, std::move(handler));
}

unsigned HeroTabRow::tabsForLevel(int playerLevel) {
    // Levels 1 to 3 give bits 0 and 1, the value 3; level 4 adds bits 2 and 3, giving 15.
    unsigned shown = (1u << kEquipment) | (1u << kUpgrade);
    if (playerLevel > 3) shown |= (1u << kExperience) | (1u << kTraining);
    return shown;
}

float HeroTabRow::tabX(Tab tab) {
    static const float kX[kTabCount] = {70, 202, 334, 466};
    // A tab outside the table, kTabCount included, yields 0 instead of reading past the array.
    return tab >= 0 && tab < kTabCount ? kX[tab] : 0.0f;
}

const char* HeroTabRow::buttonPicture(Tab tab) {
    static const char* const kPictures[kTabCount] = {"tag_Equipment.png", "tag_Upgrade.png", "tag_PowerUp.png",
                                                     "tag_Training.png"};
    return tab >= 0 && tab < kTabCount ? kPictures[tab] : "";
}

int HeroTabRow::buttonTag(Tab tab) { return kTagEquipment + static_cast<int>(tab); }

bool HeroTabRow::init(Tab current, const std::string& markPicture, const Point& markPosition, unsigned shown,
                      Handler handler) {
    if (!Layer::init()) return false;
    m_current = current;
    m_handler = std::move(handler);
    setPosition(Point(0, 0));

    RubbishBin* bin = RubbishBin::getInstance();
    // An empty name means a row without a highlight, and getMark() then stays null.
    if (!markPicture.empty()) {
        bin->addTexturePathToBin(markPicture);
        m_pMark = Sprite::create(markPicture);
        if (m_pMark) {
            m_pMark->setPosition(markPosition);
            ScreenLayout::halveOnSmallWindowInPixels({m_pMark});
            addChild(m_pMark, kMarkZ);
        }
    }

    m_pMenu = Menu::create();
    m_pMenu->setPosition(Point(0, 0));
    for (int i = 0; i < kTabCount; ++i) {
        const Tab tab = static_cast<Tab>(i);
        if (tab == current || !(shown & (1u << i))) continue;
        const std::string picture = buttonPicture(tab);
        bin->addTexturePathToBin(picture);
        // The lambda holds a bare this, so a button must not be pressed after the row is gone.
        MenuItemImage* button = MenuItemImage::create(picture, picture, [this, tab](Ref*) { press(tab); });
        // The slot in m_buttons stays null, so press() does nothing for this tab.
        if (!button) continue;
        button->setPosition(Point(tabX(tab), kRowY));
        button->setTag(buttonTag(tab));
        ScreenLayout::halveOnSmallWindowInPixels({button});
        m_pMenu->addChild(button);
        m_buttons[i] = button;
    }
    addChild(m_pMenu, kMenuZ);
    return true;
}

MenuItemImage* HeroTabRow::getButton(Tab tab) const { return tab >= 0 && tab < kTabCount ? m_buttons[tab] : nullptr; }

void HeroTabRow::press(Tab tab) {
    if (!getButton(tab) || !m_handler) return;
    // The handler may replace the scene and with it this row.
    const Handler handler = m_handler;
    handler(tab);
}
