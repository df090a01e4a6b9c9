/*
 * Shows the list of arena opponents fetched from the server and lets it be scrolled by dragging.
 * init lays out the pictures, the two figures and the menu strip, then schedules GetData; the
 * reply comes to onRequestCompleted, which updates g_iPKRemain, replaces the rows through
 * addPlayerList and places them with rowPoint. The parsed reply is kept in m_reply, which
 * addPlayerList reads again for each entry. The touch handlers then shift all the rows by the
 * finger's vertical movement.
 */
#include "game/castle/arena/CPKSelectMenu.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/director/Touch.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/castle/arena/CPKSelectLabel.h"
#include "game/castle/arena/FightRound_Structure.h"
#include "game/castle/hub/BasicUILayout.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/records/JsonField.h"
#include "game/core/server/HttpPost.h"
#include "game/core/stores/RubbishBin.h"
#include "game/ui/guides/DDGameGuide.h"
#include "game/ui/guides/DDGameTutorial.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

namespace {

std::string textOf(const Json::Value& object, const char* key) {
    std::string text;
    // A missing member leaves the text empty, so the row is still made with a blank label.
    if (const Json::Value* value = JsonField::member(object, key)) JsonField::read(*value, text);
    return text;
}

// Every row shows this VIP value: the entries carry none.
const int kRowVip = 2;

}  // namespace

Scene* CPKSelectMenu::scene() {
    Scene* scene = Scene::create();
    if (CPKSelectMenu* layer = CPKSelectMenu::create()) scene->addChild(layer);
    return scene;
}

CPKSelectMenu* CPKSelectMenu::create() { return createWithInit<CPKSelectMenu>(); }

bool CPKSelectMenu::init() {
    if (!Layer::init()) return false;
    const float scale = ScreenLayout::isSmallWindowInPixels() ? 1.0f : 2.0f;
    RubbishBin* bin = RubbishBin::getInstance();
    // Each picture comes with its z order. The rows are added later at the default z of 0, so they
    // are drawn over the first picture by order of addition.
    const std::pair<const char*, int> pictures[] = {{"JingJi_XuanDuiShou_bj.jpg", 0},
                                                    {"JingJi_XuanDuiShou_DaDong.png", kFrameZ}};
    for (const auto& picture : pictures) {
        bin->addTexturePathToBin(picture.first);
        Sprite* sprite = Sprite::create(picture.first);
        if (!sprite) continue;
        sprite->setAnchorPoint(Point(0, 0));
        sprite->setPosition(Point(0, 0));
        sprite->setScale(scale);
        addChild(sprite, picture.second);
    }
    // Loads the button's texture ahead of the rows that use it.
    TextureCache::getInstance()->addImage("challenge_button.png");

    m_pPrestige = LabelTTF::create(std::to_string(g_iShengWang), "Arial-BoldMT", 20);
    m_pPrestige->setAnchorPoint(Point(0, 0.5f));
    m_pPrestige->setPosition(Point(584, 542));
    addChild(m_pPrestige, kLabelZ);
    // Left empty because the number of fights is only known from the reply.
    m_pFights = LabelTTF::create("", "Arial-BoldMT", 20);
    m_pFights->setAnchorPoint(Point(0, 0.5f));
    m_pFights->setPosition(Point(870, 542));
    addChild(m_pFights, kLabelZ);

    initialize_UI();

    // Sending waits for a scheduler tick, so the rest of init, including the loading label, is
    // done before GetData runs.
    scheduleOnce(schedule_selector(CPKSelectMenu::GetData), 0);
    m_pLoading = LabelTTF::create("Loading...", "Arial-BoldMT", 20);
    m_pLoading->setPosition(Point(480, 360));
    addChild(m_pLoading, kLoadingZ);
    setTouchEnabled(true);
    return true;
}

void CPKSelectMenu::initialize_UI() {
    if (BasicUILayout* strip = BasicUILayout::create()) {
        strip->setPosition(Point(0, 0));
        addChild(strip, kStripZ);
        strip->unlockingGameMenu(g_iPlayerLevel);
    }
}

void CPKSelectMenu::GetData(float /*dt*/) {
    if (m_pLoading) {
        m_pLoading->removeFromParent();
        // Cleared because the removed label may no longer exist.
        m_pLoading = nullptr;
    }
    const std::string path = "/?ct=info&ac=user_list&usersn=" + HttpPost::encodeQueryValue(g_szUserID);
    HttpPost::getInstance()->send(path.c_str(), this, httpresponse_selector(CPKSelectMenu::onRequestCompleted), "td");
}

void CPKSelectMenu::onRequestCompleted(Node* /*node*/, HttpResponse* response) {
    const char* text = HttpPost::getResponseString(response);
    if (!text) return;
    // On a missing or refused reply the method stops here, with the old rows and figures
    // unchanged.
    if (!HttpPost::readOkReply(text, kReplyId, m_reply)) return;
    static const Json::Value kNoData(Json::objectValue);
    const Json::Value* found = HttpPost::dataOrLog(m_reply, kReplyId);
    const Json::Value& data = found ? *found : kNoData;
    // Without a "pk" member the local count stays, and the label shows that value.
    if (const Json::Value* pk = JsonField::member(data, "pk")) JsonField::read(*pk, g_iPKRemain);
    // 32 bytes are enough for any two ints: the longest text is 11 + 1 + 11 characters and the
    // final zero, 24 bytes.
    char fights[32];
    std::snprintf(fights, sizeof fights, "%d/%d", g_iPKRemain, g_iPKMax);
    m_pFights->setString(fights);

    // The old rows are taken off the layer before the list is cleared, as m_rows is the only way
    // here to reach them.
    for (CPKSelectLabel* row : m_rows) row->removeFromParent();
    m_rows.clear();
    const Json::Value* op = JsonField::member(data, "op");
    const unsigned int count = op && op->isObject() ? op->size() : 0;
    if (count > kMostRows) log("opponent list: %u entries, the first %u read", count, unsigned(kMostRows));
    // Entries are numbered from 1. The limit is on rows made, so an entry that fails does not use
    // up one of the kMostRows places.
    for (unsigned int k = 1; k <= count && m_rows.size() < kMostRows; ++k) addPlayerList(static_cast<int>(k));
    // Placing waits until all the rows exist, because rowPoint depends on their final number; it
    // also closes the gaps left by failed entries.
    for (size_t j = 0; j < m_rows.size(); ++j) m_rows[j]->setPosition(rowPoint(j, m_rows.size()));

    RubbishBin::getInstance()->addTexturePathToBin("Players_Massage_Di.png");
    RubbishBin::getInstance()->addTexturePathToBin("challenge_button.png");

    DDGameTutorial* tutorial = DDGameTutorial::getIntance();
    if (tutorial && tutorial->m_mapTutorial[16] == 1) {
        if (DDGameGuide* guide = DDGameGuide::getIntance()) {
            guide->setPosition(Point(0, 0));
            addChild(guide, DDGameGuide::kZOrder);
            guide->showDialogBox(21);
        }
    }
}

bool CPKSelectMenu::addPlayerList(int k) {
    // The lookup starts again from m_reply and checks each level, so the method depends on m_reply
    // holding the current reply.
    const Json::Value* op = JsonField::member(m_reply, "data");
    op = op ? JsonField::member(*op, "op") : nullptr;
    const Json::Value* entry = op ? JsonField::member(*op, std::to_string(k).c_str()) : nullptr;
    if (!entry || !entry->isObject()) {
        log("opponent list: no entry %d", k);
        return false;
    }
    // An entry without member "2" keeps the id 0.
    int id = 0;
    if (const Json::Value* value = JsonField::member(*entry, "2")) JsonField::read(*value, id);
    std::vector<int> kinds = readArenaInts(textOf(*entry, "5"), 5);
    // A short or empty list is filled with zeros, which the loop below turns into empty places.
    kinds.resize(5, 0);
    std::string icons[5];
    for (int i = 0; i < 5; ++i) {
        // Kind 7469 gives "icon_hero_7469.png"; 0 or a negative kind gives "NULL", which
        // CPKSelectLabel takes as no hero.
        if (kinds[i] >= 1) {
            icons[i] = "icon_hero_" + std::to_string(kinds[i]) + ".png";
            RubbishBin::getInstance()->addTexturePathToBin(icons[i]);
        } else {
            icons[i] = "NULL";
        }
    }
    CPKSelectLabel* row = CPKSelectLabel::Create(textOf(*entry, "1"), id, textOf(*entry, "3"), textOf(*entry, "4"),
                                                 kRowVip, icons[0], icons[1], icons[2], icons[3], icons[4]);
    if (!row) return false;
    addChild(row);
    // The list holds plain pointers; the rows are kept alive as children of this layer. They have
    // no position until onRequestCompleted gives them one.
    m_rows.push_back(row);
    return true;
}

Point CPKSelectMenu::rowPoint(size_t j, size_t n) {
    const float x = j % 2 == 0 ? 244.0f : 714.0f;
    return Point(x, 480.0f - 2.0f * static_cast<float>(n) - 116.0f * static_cast<float>(j / 2));
}

void CPKSelectMenu::ccTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    // Both points start at the same place, so the first move is measured from where the finger
    // came down.
    m_current = m_previous = touches.front()->getLocation();
}

void CPKSelectMenu::ccTouchesMoved(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    m_current = touches.front()->getLocation();
    m_fStep = m_current.y - m_previous.y;
    // A shorter list stays still, though the step and the previous point are still kept up to
    // date.
    if (m_rows.size() > kScrollRows) {
        m_iMode = m_fStep > 0 ? kScrollUp : kScrollDown;
        // Moving up stops once the last row is above 180, moving down once the first is below 464.
        // The test uses the positions before the step, so one step may pass the limit: a last row
        // at 175 moved by 20 ends at 195, and the next upward move is refused. A step of 0 counts
        // as down and changes nothing.
        const bool stop =
            m_iMode == kScrollUp ? m_rows.back()->getPosition().y > 180 : m_rows.front()->getPosition().y < 464;
        if (!stop) {
            // The same step for every row keeps their spacing.
            for (CPKSelectLabel* row : m_rows)
                row->setPosition(Point(row->getPosition().x, row->getPosition().y + m_fStep));
        }
    }
    // The next move is measured from here; otherwise each event would add the whole distance since
    // the touch began.
    m_previous = m_current;
}

void CPKSelectMenu::ccTouchesEnded(const std::vector<Touch*>& touches) {
    // Only the last point is recorded; the rows stay where the final move left them.
    if (!touches.empty()) m_current = touches.front()->getLocation();
}
