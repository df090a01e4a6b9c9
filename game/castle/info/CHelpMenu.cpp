/*
 * Lists help topics from an SQLite database and shows the sections of one of them as a text column
 * that can be dragged. init() builds the pictures and then runs initializeHelp(), which fills
 * m_vTopics and shows topic 0; a touch lifted on a topic picture leads to updateHelp(), which
 * drops the old labels and lays out new ones from the table numbered like the topic. Titles and
 * bodies sit in two parallel vectors that the layout fills and the drag code moves. The reads
 * share one database handle, which stays open until the next read or the destructor.
 */
#include "game/castle/info/CHelpMenu.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Touch.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "game/castle/hub/CMyCastle.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/stores/CmySQLite.h"
#include "game/core/stores/RubbishBin.h"
#include "game/core/stores/SqlQuery.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

namespace {

const char* const kFont = "Arial-BoldMT";

// Topic list: pictures at x 20, names at x 90, 86 points apart from y 520.
constexpr float kListPictureX = 20.0f;
constexpr float kListNameX = 90.0f;
constexpr float kListTop = 520.0f;
constexpr float kListStep = 86.0f;

// Text column: titles and bodies left aligned at x 360.
constexpr float kTextX = 360.0f;
constexpr float kTextWidth = 570.0f;
constexpr float kTitleTop = 600.0f;
constexpr float kBodyTop = 560.0f;
// Added between one body and the next, not between a body and a title. Titles hang 600 - 560 = 40
// points above their bodies, so the space seen between the end of a body and the next title is 70
// - 40 = 30 points.
constexpr float kSectionGap = 70.0f;

// Drags move the text only right of the list, and not past these.
constexpr float kListRight = 320.0f;
// Compared with the top edge of the last body, because the labels are anchored at their top left
// corner. A topic with a single section starts with that edge at 490, already past 85, so an
// upward drag leaves it in place.
constexpr float kLastBodyLowest = 85.0f;
// Limit for dragging down, tested on the top edge of the first title. That title starts at 530, so
// the text can be pulled down by about 250 points.
constexpr float kFirstTitleHighest = 280.0f;

// Returns null when the picture can't be created, and then nothing is added or recorded in the
// bin. Callers therefore check the result before they place or scale it.
Sprite* addPicture(Node* parent, const char* file, int z) {
    Sprite* picture = Sprite::create(file);
    if (!picture) return nullptr;
    RubbishBin::getInstance()->addTexturePathToBin(file);
    parent->addChild(picture, z);
    return picture;
}

}  // namespace

CHelpMenu* CHelpMenu::create() { return createWithInit<CHelpMenu>(); }

Scene* CHelpMenu::scene() {
    Scene* scene = Scene::create();
    if (CHelpMenu* layer = CHelpMenu::create()) scene->addChild(layer);
    return scene;
}

CHelpMenu::~CHelpMenu() { closeDataBase(); }

bool CHelpMenu::init() {
    if (!Layer::init()) return false;
    const bool small = ScreenLayout::isSmallFrame();

    // Background, then the frame over it.
    const char* const backdrop[] = {"BangZhu_bj.jpg", "BangZhu_Di_DaDong.png"};
    for (int z = 0; z < 2; ++z) {
        if (Sprite* picture = addPicture(this, backdrop[z], z)) {
            picture->setAnchorPoint(Point(0, 0));
            picture->setPosition(Point(0, 0));
            picture->setScale(small ? 1.0f : 2.0f);
        }
    }

    // Parked at y 960 until updateHelp() puts it on a topic, so it must exist before
    // initializeHelp() runs. Its z of 2 lies between the topic pictures at 1 and the names at 3.
    m_pHighlight = addPicture(this, "YouJianLieBiaoHeiDi_click.png", 2);
    if (m_pHighlight) {
        m_pHighlight->setAnchorPoint(Point(0, 0.5f));
        m_pHighlight->setPosition(Point(0, 960));
        if (small) m_pHighlight->setScale(0.5f);
    }

    if (MenuItemImage* back =
            MenuItemImage::create("FanHui.png", "FanHui_click.png", this, menu_selector(CHelpMenu::transToMyCastle))) {
        RubbishBin::getInstance()->addTexturePathToBin("FanHui.png");
        RubbishBin::getInstance()->addTexturePathToBin("FanHui_click.png");
        back->setPosition(Point(60, 42));
        if (small) back->setScale(0.5f);
        Menu* menu = Menu::createWithItem(back);
        menu->setPosition(Point(0, 0));
        addChild(menu, 20);
    }

    initializeHelp();
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

bool CHelpMenu::openDataBase() {
    closeDataBase();
    return CmySQLite::getInstance()->openDataBase(kDatabase, &m_pDataBase);
}

void CHelpMenu::closeDataBase() {
    if (m_pDataBase) sqlite3_close(m_pDataBase);
    m_pDataBase = nullptr;
}

// Rounds up with whole numbers: 84 bytes give (84 + 83) / 84 = 1, 85 bytes give 2 and an empty
// text gives 0. Bytes are counted, not characters, so a three-byte UTF-8 character weighs as much
// as three Latin letters.
int CHelpMenu::lineCount(size_t bytes) { return static_cast<int>((bytes + kBytesPerLine - 1) / kBytesPerLine); }

void CHelpMenu::initializeHelp() {
    SqlRows rows;
    if (openDataBase()) {
        const int rc = SqlQuery::select(m_pDataBase, "SELECT Help_List.* FROM Help_List", {}, rows);
        if (rc != SQLITE_OK) log("err read help list: %d", rc);
    }
    const bool small = ScreenLayout::isSmallFrame();
    for (int k = 0; k < rows.rowCount(); ++k) {
        const float y = kListTop - kListStep * static_cast<float>(k);
        HelpLabel_Structure topic;
        topic.m_pSprite = addPicture(this, "YouJianLieBiaoHeiDi.png", 1);
        if (topic.m_pSprite) {
            topic.m_pSprite->setAnchorPoint(Point(0, 0.5f));
            topic.m_pSprite->setPosition(Point(kListPictureX, y));
            if (small) topic.m_pSprite->setScale(0.5f);
        }
        topic.m_pLabel = LabelTTF::create(rows.text(k, 0), kFont, 22.0f);
        topic.m_pLabel->setAnchorPoint(Point(0, 0.5f));
        topic.m_pLabel->setPosition(Point(kListNameX, y));
        addChild(topic.m_pLabel, 3);
        // Stored even when the picture failed, because the index in m_vTopics is also the number
        // in the table name Help_k. Skipping a row would shift the topics after it to the wrong
        // text.
        m_vTopics.push_back(topic);
    }
    updateHelp(0);
}

// The vectors hold plain pointers to child labels, so they are emptied together with the removal;
// moveText() would otherwise touch labels that are gone.
void CHelpMenu::clearText() {
    for (LabelTTF* label : m_vTitleLabels) label->removeFromParentAndCleanup(true);
    for (LabelTTF* label : m_vBodyLabels) label->removeFromParentAndCleanup(true);
    m_vTitleLabels.clear();
    m_vBodyLabels.clear();
}

void CHelpMenu::updateHelp(int k) {
    clearText();

    SqlRows rows;
    if (openDataBase()) {
        // SQL can't bind a table name as a parameter, so the number becomes part of the query
        // text. If the read fails, the column stays empty, since the old labels are already
        // removed.
        const std::string table = "Help_" + std::to_string(k);
        const int rc = SqlQuery::select(m_pDataBase, "SELECT " + table + ".* FROM " + table, {}, rows);
        if (rc != SQLITE_OK) log("err read help topic %d: %d", k, rc);
    }

    float offset = 0.0f;
    float bodyHeight = 0.0f;
    for (int i = 0; i < rows.rowCount(); ++i) {
        // The offset grows by the height of the previous body, which is 0 for the first section.
        // With a first body of 100 bytes (2 lines, 76 points), the first title is at 600 - 70 =
        // 530 and its body at 490; the offset then becomes 70 + 76 + 70 = 216, which puts the
        // second title at 384.
        offset += bodyHeight + kSectionGap;
        LabelTTF* title = LabelTTF::create(rows.text(i, 0), kFont, 22.0f, Size(kTextWidth, 40.0f), TextHAlignment::LEFT,
                                           TextVAlignment::TOP);
        title->setAnchorPoint(Point(0, 1));
        title->setPosition(Point(kTextX, kTitleTop - offset));
        addChild(title, 3);
        m_vTitleLabels.push_back(title);

        const std::string& text = rows.text(i, 1);
        bodyHeight = kLineHeight * static_cast<float>(lineCount(text.size()));
        LabelTTF* body = LabelTTF::create(text, kFont, 20.0f, Size(kTextWidth, bodyHeight), TextHAlignment::LEFT,
                                          TextVAlignment::TOP);
        body->setAnchorPoint(Point(0, 1));
        body->setPosition(Point(kTextX, kBodyTop - offset));
        addChild(body, 3);
        m_vBodyLabels.push_back(body);
    }

    if (k >= 0 && static_cast<size_t>(k) < m_vTopics.size() && m_pHighlight && m_vTopics[k].m_pSprite)
        m_pHighlight->setPosition(m_vTopics[k].m_pSprite->getPosition());
}

void CHelpMenu::transToMyCastle(Ref* /*sender*/) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    Director::getInstance()->replaceScene(CMyCastle::scene());
}

void CHelpMenu::ccTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    m_currentPoint = touches.front()->getLocation();
    m_previousPoint = m_currentPoint;
    m_iScrollMode = kScrollNone;
}

void CHelpMenu::moveText(float dy) {
    for (LabelTTF* label : m_vTitleLabels) label->setPositionY(label->getPositionY() + dy);
    for (LabelTTF* label : m_vBodyLabels) label->setPositionY(label->getPositionY() + dy);
}

void CHelpMenu::ccTouchesMoved(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    m_currentPoint = touches.front()->getLocation();
    m_fStepY = m_currentPoint.y - m_previousPoint.y;
    // The way is chosen once per touch, and the move that chooses it doesn't shift the text. Later
    // moves apply their signed step wherever the finger is, but are tested only against the limit
    // of the chosen way. The limit is checked before the step, so the last step may carry the text
    // a little past it.
    switch (m_iScrollMode) {
    case kScrollNone:
        // The first move right of the list picks the way; the list itself never scrolls.
        if (m_currentPoint.x > kListRight) {
            if (m_fStepY > 0.0f)
                m_iScrollMode = kScrollUp;
            else if (m_fStepY < 0.0f)
                m_iScrollMode = kScrollDown;
        }
        break;
    case kScrollUp:
        if (!m_vBodyLabels.empty() && m_vBodyLabels.back()->getPositionY() < kLastBodyLowest) moveText(m_fStepY);
        break;
    case kScrollDown:
        if (!m_vTitleLabels.empty() && m_vTitleLabels.front()->getPositionY() > kFirstTitleHighest) moveText(m_fStepY);
        break;
    default: break;
    }
    m_previousPoint = m_currentPoint;
}

void CHelpMenu::ccTouchesEnded(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    const Point at = touches.front()->getLocation();
    // Only the point where the finger is lifted counts, not where the touch began. Topics without
    // a picture can't be picked.
    for (size_t k = 0; k < m_vTopics.size(); ++k) {
        Sprite* picture = m_vTopics[k].m_pSprite;
        if (picture && picture->boundingBox().containsPoint(at)) {
            updateHelp(static_cast<int>(k));
            return;
        }
    }
}
