/*
 * Shows the consumables and books what using one of them brings. buildCards makes the cards and
 * sets the key counters, tap fills the pop-up, and frameStep waits for the pop-up to report a
 * finished use, then hands its reply to applyUse. That method takes one off the used item, adds
 * and announces the gains, removes spent cards and a chest's key, and lays the bag out again.
 * Cards are found by item id, while ingots, knife coins and key counts live in globals shared with
 * the rest of the game.
 */
#include "game/items/storage/CStorageItem.h"

#include <cstdio>

#include "engine/actions/CallFuncN.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/scene/Scene.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/records/JsonField.h"
#include "game/core/server/HttpPost.h"
#include "game/items/gems/GemScreenParts.h"
#include "game/items/model/ItemKinds.h"
#include "game/items/model/widgets/CConsumable.h"
#include "game/items/popups/CConsumableInformation.h"
#include "game/items/popups/PopupSupport.h"
#include "game/items/storage/CStorageEquipment.h"
#include "game/items/storage/CStorageGem.h"

using namespace engine;

namespace {

// The counter of a key, null for any other id.
int* keyCounter(int id) {
    switch (id) {
    case itemkinds::kGoldKey: return &g_iGoldKey;
    case itemkinds::kSilverKey: return &g_iSilverKey;
    // The copper key is counted in g_iIronKey, despite the different name.
    case itemkinds::kCopperKey: return &g_iIronKey;
    case itemkinds::kWoodKey: return &g_iWoodKey;
    default: return nullptr;
    }
}

// A pattern with a single %d simply ignores b. Text beyond 127 bytes is cut off.
std::string format(const char* pattern, int a, int b = 0) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

std::string format(const char* pattern, int a, const std::string& name) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, a, name.c_str());
    return text;
}

}  // namespace

CStorageItem* CStorageItem::create() { return createWithInit<CStorageItem>(); }

Scene* CStorageItem::scene() {
    Scene* scene = Scene::create();
    if (CStorageItem* layer = create()) scene->addChild(layer);
    return scene;
}

StorageScreen::Look CStorageItem::look() const {
    return Look{"tag_Item_click.png", 334, {"tag_Equipment.png", "tag_Gem.png"}, {72, 202}, 20, 20, false, 0.4f};
}

PagedGrid::Layout CStorageItem::cardLayout() const { return bagLayout(Point(97, 441)); }

void CStorageItem::makePopUp() {
    m_pPopUp = CConsumableInformation::create();
    if (!m_pPopUp) return;
    m_pPopUp->createInfomation(CConsumableInformation::kModeUse);
    m_pPopUp->clean();
    addChild(m_pPopUp, kPopUpZ);
}

void CStorageItem::hidePopUp() {
    if (m_pPopUp) m_pPopUp->clean();
}

// Gives the first card with the id, or null; receive and applyUse use the null to tell that the
// bag has no such item.
CConsumable* CStorageItem::cardOf(int id) const {
    for (Node* card : m_cards)
        if (static_cast<CConsumable*>(card)->m_id == id) return static_cast<CConsumable*>(card);
    return nullptr;
}

void CStorageItem::buildCards(const Json::Value& data) {
    // Data that is not an object counts as an empty bag.
    const int n = capped(static_cast<int>(data.isObject() ? data.size() : 0));
    for (int k = 1; k <= n; ++k) {
        const Json::Value* record = JsonField::member(data, std::to_string(k).c_str());
        int type = 0;
        int id = 0;
        int count = 0;
        // All three numbers are required; a record lacking one is skipped and the following ones
        // are still read.
        if (!record || !gemscreen::numberMember(*record, "type", type) ||
            !gemscreen::numberMember(*record, "shopid", id) || !gemscreen::numberMember(*record, "num", count)) {
            log("CStorageItem: record %d left out", k);
            continue;
        }
        CConsumable* card = CConsumable::Create(type, id, count);
        addCard(card, 15);
        card->m_home = card->getPosition();
        card->release();
        // The list overrides the counter. A key that is not listed keeps the count it had.
        if (int* counter = keyCounter(id)) *counter = count;
    }
}

void CStorageItem::tap(const Point& point) {
    const int k = cardAt(point);
    if (k < 0 || !m_pPopUp) return;
    auto* card = static_cast<CConsumable*>(m_cards[static_cast<size_t>(k)]);
    m_pPopUp->updateInfomation(card->m_type, card->m_id, card->m_count, card->m_name, card->m_description, 0);
    // Only x follows the card; the height is fixed at 200.
    m_pPopUp->setPosition(Point(card->getPositionX(), 200));
    highlight(k);
}

// Acts once per finished use. A reply that is unreadable or not 200 leaves the bag as it is, but
// the flag is lowered all the same.
void CStorageItem::frameStep() {
    if (!m_pPopUp || !m_pPopUp->isDone()) return;
    CConsumable* used = cardOf(m_pPopUp->getItemId());
    if (!used) return;
    Json::Value root;
    int code = 0;
    int id = 0;
    if (HttpPost::readEnvelope(m_pPopUp->getResponse().c_str(), root, code, id) && code == 200) {
        // Stands in for a reply without data, so the used item is still counted down though
        // nothing was gained.
        static const Json::Value kEmpty(Json::objectValue);
        const Json::Value* data = HttpPost::dataObject(root);
        applyUse(used, data ? *data : kEmpty);
    }
    m_pPopUp->setDone(false);
}

std::string CStorageItem::receive(int id, int sum) {
    if (CConsumable* card = cardOf(id)) {
        // Added in 64 bits and capped at the largest int: 2147483000 + 1000 becomes 2147483647
        // instead of overflowing.
        long long count = static_cast<long long>(card->m_count) + sum;
        card->updateConsumable(count > 2147483647LL ? 2147483647 : static_cast<int>(count));
        return card->m_name;
    }
    // An item new to the bag gets a card of type 5, whatever its id.
    CConsumable* card = CConsumable::Create(5, id, sum);
    addCard(card, 15);
    card->m_home = card->getPosition();
    card->release();
    // The card may still be read after release, because the list holds it.
    return card->m_name;
}

void CStorageItem::dropCard(CConsumable* card) {
    for (size_t k = 0; k < m_cards.size(); ++k) {
        if (m_cards[k] != card) continue;
        removeCard(k);
        // Stops at once, since removeCard has changed the list being walked.
        return;
    }
}

void CStorageItem::applyUse(CConsumable* used, const Json::Value& data) {
    // Id and type are copied now, because the card may be dropped before the key is dealt with.
    const int usedId = used->m_id;
    const int usedType = m_pPopUp->getType();
    // Taken off before the gains are added, so an item that gives its own kind adds up: from 1 it
    // falls to 0, a gain of 2 makes it 2, and the card stays.
    used->m_count -= 1;
    int line = 0;
    // Looks up one kind of gain and puts its amount in sum. An absent entry, one that is not an
    // object, or an amount of 0 or less gives null, and that gain is passed over.
    auto entry = [&](const char* key, int& sum) -> const Json::Value* {
        const Json::Value* value = JsonField::member(data, key);
        if (!value || !value->isObject() || !gemscreen::numberMember(*value, "sum", sum) || sum <= 0) return nullptr;
        return value;
    };
    int sum = 0;
    // Equipment and gems are only announced; this bag has no cards for them.
    if (const Json::Value* e = entry("Equipment", sum)) {
        std::string name;
        gemscreen::textMember(*e, "name", name);
        add_PopUpLabel(format("获得%d件%s", sum, name), line++);
    }
    if (const Json::Value* e = entry("Gem", sum)) {
        int kind = 0;
        int quality = 0;
        gemscreen::numberMember(*e, "type", kind);
        gemscreen::numberMember(*e, "LV", quality);
        add_PopUpLabel(getGem(kind, quality, sum), line++);
    }
    if (const Json::Value* e = entry("Tailsman", sum)) {
        int charm = 0;
        if (gemscreen::numberMember(*e, "ID", charm))
            add_PopUpLabel(format("获得%d个%s", sum, receive(charm, sum)), line++);
    }
    const struct {
        const char* key;
        int id;
    } tokens[] = {{"PKToken", itemkinds::kArenaToken},
                  {"TDToken", itemkinds::kBattleToken},
                  {"SweepToken", itemkinds::kSweepToken}};
    // The line number grows only for gains that are present, so the labels stack without gaps.
    for (const auto& token : tokens) {
        if (entry(token.key, sum)) add_PopUpLabel(format("获得%d个%s", sum, receive(token.id, sum)), line++);
    }
    if (entry("YuanBao", sum)) {
        itempopup::addClamped(g_iYuanBao, sum);
        add_PopUpLabel(format("获得%d元宝", sum), line++);
    }
    if (entry("DaoBi", sum)) {
        itempopup::addClamped(g_iDaoBi, sum);
        add_PopUpLabel(format("获得%d刀币", sum), line++);
    }
    // These three are announced only; no balance is changed here.
    if (entry("TDAdd", sum)) add_PopUpLabel(format("获得%d点行动值", sum), line++);
    if (entry("PKAdd", sum)) add_PopUpLabel(format("获得%d点演武值", sum), line++);
    if (entry("SweepAdd", sum)) add_PopUpLabel(format("获得%d点扫荡机会", sum), line++);
    // After both balances have been updated, so the new amounts are shown.
    showValues();

    // Decided only after the gains, which may have raised the count again.
    if (used->m_count < 1) {
        dropCard(used);
    } else {
        used->updateConsumable(used->m_count);
    }
    // Using an item of type 3 also spends a key, whose id is the item's id plus 4. If that is not
    // one of the four key ids, nothing more happens.
    if (usedType == 3) {
        // The key of the chest; a key the bag does not hold is not touched.
        const int keyId = usedId + 4;
        if (int* counter = keyCounter(keyId)) {
            // The counter never goes below 0 here, and the card is handled apart from it, as
            // either may exist without the other.
            if (*counter > 0) --*counter;
            if (CConsumable* key = cardOf(keyId)) {
                if (key->m_count - 1 < 1) {
                    dropCard(key);
                } else {
                    key->updateConsumable(key->m_count - 1);
                }
            }
        }
    }
    // Last, so that gaps from the used card and the key are closed together.
    sorInverntory();
}

void CStorageItem::sorInverntory() {
    layOut(Point(97, 441), 99);
    // Copies the new places into the cards; m_homes must match m_cards in order and number.
    for (size_t k = 0; k < m_cards.size(); ++k) static_cast<CConsumable*>(m_cards[k])->m_home = m_homes[k];
}

// The count comes before the quality in the patterns, the reverse of the parameters: kind 16,
// quality 3, count 2 gives "获得2颗3级攻击宝石". An unknown kind gives an empty text.
std::string CStorageItem::getGem(int kind, int quality, int count) {
    const char* pattern = nullptr;
    switch (kind) {
    case 16: pattern = "获得%d颗%d级攻击宝石"; break;
    case 17: pattern = "获得%d颗%d级防御宝石"; break;
    case 18: pattern = "获得%d颗%d级反击宝石"; break;
    case 19: pattern = "获得%d颗%d级命中宝石"; break;
    case 20: pattern = "获得%d颗%d级气血宝石"; break;
    case 30: pattern = "获得%d颗%d级闪避宝石"; break;
    case 31: pattern = "获得%d颗%d级暴击宝石"; break;
    default: return std::string();
    }
    return format(pattern, count, quality);
}

void CStorageItem::add_PopUpLabel(const std::string& label, int line) {
    LabelTTF* text = gemscreen::addLabel(this, label, 20, Point(480, 320 - 40.0f * static_cast<float>(line)), 300);
    if (!text) return;
    // The label rises by 50 in 1.5 seconds and then removes itself through the callback, so no
    // pointer to it is kept.
    text->runAction(Sequence::create(MoveBy::create(1.5f, Point(0, 50)),
                                     CallFuncN::create(this, callfuncN_selector(CStorageItem::remove_PopUpLabel))));
}

void CStorageItem::remove_PopUpLabel(Node* label) {
    if (label) label->removeFromParentAndCleanup(true);
}

// 0 and 1 follow the order of the other tabs in look(), equipment before gems.
void CStorageItem::switchTo(int tab) {
    if (tab == 0) transToEquipmentStorage();
    if (tab == 1) transToGemStorage();
}

void CStorageItem::transToEquipmentStorage() { showStorage(CStorageEquipment::create()); }

void CStorageItem::transToGemStorage() { showStorage(CStorageGem::create()); }
