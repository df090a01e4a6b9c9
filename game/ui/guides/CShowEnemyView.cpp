/*
 * Builds a hidden card once and refills it for each enemy. init places the picture, the four
 * labels and the button around the node's origin and remembers the resting scale. showEnemyInfo
 * then swaps the picture frame, reads one database row into the labels and starts the pop-in,
 * while OkButton merely hides the node so it can be shown again.
 */
#include "game/ui/guides/CShowEnemyView.h"

#include <cstdio>
#include <string>

#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/core/stores/ReadIniDb.h"
#include "game/core/stores/SqlQuery.h"
#include "game/core/stores/SqlRows.h"
#include "game/ui/guides/DDGameTutorial.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

namespace {

constexpr int kMenuZ = 3;
// Added to the enemy id to get the picture number: id 1 gives EIO_20001.png.
constexpr int kPictureBase = 20000;
constexpr const char* kFont = "Arial-BoldMT";
constexpr const char* kSheet = "EIO.plist";
constexpr const char* kSheetProbe = "EIO_20001.png";

// The enemy pictures come from one sheet, loaded when its frames are not cached.
void ensureSheet() {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // One frame stands for the whole sheet: if it is cached, the others are taken to be cached
    // too.
    if (!frames->getSpriteFrameByName(kSheetProbe)) frames->addSpriteFramesWithFile(kSheet);
}

}  // namespace

CShowEnemyView* CShowEnemyView::create() { return engine::createWithInit<CShowEnemyView>(); }

bool CShowEnemyView::init() {
    if (!Node::init()) return false;

    m_pBackground = Sprite::create("XinDeDiBing_bj.png");
    if (m_pBackground) {
        m_pBackground->setPosition(Point(0, 0));
        addChild(m_pBackground);
    }

    ensureSheet();
    m_pPicture = Sprite::create();
    m_pPicture->setPosition(Point(-156, 2));
    addChild(m_pPicture);

    m_pLabels[0] = LabelTTF::create("", kFont, 24);
    m_pLabels[0]->setAnchorPoint(Point(0.0f, 0.5f));
    m_pLabels[0]->setPosition(Point(-36, 84));
    m_pLabels[1] = LabelTTF::create("", kFont, 20, Size(280, 80), TextHAlignment::LEFT, TextVAlignment::TOP);
    m_pLabels[1]->setPosition(Point(-36, 18));
    m_pLabels[2] = LabelTTF::create("", kFont, 20);
    m_pLabels[2]->setPosition(Point(96, -38));
    m_pLabels[3] = LabelTTF::create("", kFont, 20);
    m_pLabels[3]->setPosition(Point(72, -72));
    for (LabelTTF* label : m_pLabels) addChild(label);

    m_pOkItem = MenuItemImage::create("QueDing_button.png", "", this, menu_selector(CShowEnemyView::OkButton));
    m_pMenu = Menu::create();
    if (!m_pMenu) return false;
    m_pMenu->setPosition(Point(0, 0));
    if (m_pOkItem) {
        m_pOkItem->setPosition(Point(186, -164));
        m_pMenu->addChild(m_pOkItem);
    }
    addChild(m_pMenu, kMenuZ);

    ScreenLayout::halveOnSmallFrame({m_pBackground, m_pPicture, m_pOkItem});
    // Kept here because showEnemyInfo animates from 0 up to this value; reading getScale there
    // could catch a pop-in that is still running.
    m_fScale = getScale();
    setVisible(false);
    return true;
}

void CShowEnemyView::showEnemyInfo(int id) {
    setVisible(true);

    // Asked again on each showing, since the frames may have left the cache after init.
    ensureSheet();
    char frameName[32];
    std::snprintf(frameName, sizeof frameName, "EIO_%d.png", id + kPictureBase);
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName)) {
        m_pPicture->setDisplayFrame(frame);
        m_pPicture->setVisible(true);
    } else {
        log("no enemy picture: %s", frameName);
        // Hidden so that the picture of the enemy shown before does not stand beside the new
        // texts.
        m_pPicture->setVisible(false);
    }

    // No row, or fewer columns, leaves the texts empty.
    SqlRows rows;
    if (sqlite3* db = ReadIniDb::openSql(DDGameTutorial::getProgressDbName(), 1, true)) {
        const int rc = SqlQuery::select(db, "select newEnemy.* from newEnemy where ID = ?", {id}, rows);
        ReadIniDb::closeSql();
        if (rc != SQLITE_OK) log("read newEnemy err: %d", rc);
    }
    // Labels 0 to 3 take columns 2 to 5 of the first row. The query selects every column, so this
    // depends on the column order of the table.
    for (int i = 0; i < kLabelCount; ++i) m_pLabels[i]->setString(rows.text(0, 2 + i));

    // A card shown again during its pop-in would otherwise have two animations working on the same
    // scale and rotation. The angle is reset as well, because a stopped turn can leave it tilted,
    // and the full 360 degrees must end upright.
    stopAllActions();
    setRotation(0.0f);
    setScale(0.0f);
    runAction(Spawn::create(ScaleTo::create(kPopInTime, m_fScale), RotateBy::create(kPopInTime, 360.0f)));
}

void CShowEnemyView::OkButton(Ref* /*sender*/) { setVisible(false); }
