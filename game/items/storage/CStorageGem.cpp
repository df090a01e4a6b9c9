/*
 * Shows the gem stacks of the player and describes a tapped one. The server list gives only id,
 * kind, quality and count, so buildCards looks up icon, name and bonus in a local database before
 * it makes a card. The database is opened with the first list and kept until the screen is
 * destroyed. A tap is resolved to a card by its point, and the pop-up has no button, so nothing
 * here changes the bag.
 */
#include "game/items/storage/CStorageGem.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "game/core/records/JsonField.h"
#include "game/items/gems/GemScreenParts.h"
#include "game/items/model/ItemDatabase.h"
#include "game/items/model/ItemString.h"
#include "game/items/model/widgets/CGemItem.h"
#include "game/items/popups/CGemInformation.h"
#include "game/items/storage/CStorageEquipment.h"
#include "game/items/storage/CStorageItem.h"

using namespace engine;

CStorageGem* CStorageGem::create() { return createWithInit<CStorageGem>(); }

Scene* CStorageGem::scene() {
    Scene* scene = Scene::create();
    if (CStorageGem* layer = create()) scene->addChild(layer);
    return scene;
}

// Also runs when no list ever arrived and m_db is still null.
CStorageGem::~CStorageGem() { itemdb::close(&m_db); }

StorageScreen::Look CStorageGem::look() const {
    return Look{"tag_Gem_click.png", 202, {"tag_Equipment.png", "tag_Item.png"}, {72, 334}, 20, 10, false, 0.4f};
}

PagedGrid::Layout CStorageGem::cardLayout() const { return bagLayout(Point(97, 441)); }

void CStorageGem::makePopUp() {
    m_pPopUp = CGemInformation::create();
    if (!m_pPopUp) return;
    m_pPopUp->createInfomation(CGemInformation::kModeNoButton);
    m_pPopUp->clean();
    addChild(m_pPopUp, kPopUpZ);
}

void CStorageGem::hidePopUp() {
    if (m_pPopUp) m_pPopUp->clean();
}

void CStorageGem::buildCards(const Json::Value& data) {
    // A later list uses the handle that is already open.
    if (!m_db) itemdb::open(&m_db);
    const Json::Value* gems = JsonField::member(data, "1");
    // The stacks sit one level down, under "1"; if that is not an object, the bag stays empty.
    if (!gems || !gems->isObject()) return;
    const int n = capped(static_cast<int>(gems->size()));
    for (int k = 1; k <= n; ++k) {
        std::string text;
        if (!gemscreen::textAt(*gems, k, text)) continue;
        GemStack stack;
        // An unreadable stack or one with a count of 0 or less gets no card, and the loop goes on
        // with the next key.
        if (!GemStack::parse(text, stack) || stack.count <= 0) {
            log("CStorageGem: gem stack \"%s\" left out", text.c_str());
            continue;
        }
        const itemdb::GemRow row = itemdb::gem(m_db, stack.kind, stack.quality);
        addCard(
            CGemItem::create(row.icon, stack.id, row.name, stack.kind, stack.quality, row.bonus, stack.count, false),
            12);
    }
}

void CStorageGem::tap(const Point& point) {
    const int k = cardAt(point);
    if (k < 0 || !m_pPopUp) return;
    auto* card = static_cast<CGemItem*>(m_cards[static_cast<size_t>(k)]);
    m_pPopUp->updateInfomation(card->m_id, card->m_kind, card->m_quality, 0);
    const Point at = card->getPosition();
    // Keeps the pop-up towards the middle: a tap below y 360 opens it 200 above the card, a higher
    // one 120 below. A card at (97, 441) tapped at y 441 puts it at (197, 321).
    m_pPopUp->setPosition(point.y < 360 ? at + Point(100, 200) : at + Point(100, -120));
    highlight(k);
}

// 0 and 1 follow the order of the other tabs in look(), equipment before items.
void CStorageGem::switchTo(int tab) {
    if (tab == 0) transToEquipmentStorage();
    if (tab == 1) transToItemStorage();
}

void CStorageGem::transToEquipmentStorage() { showStorage(CStorageEquipment::create()); }

void CStorageGem::transToItemStorage() { showStorage(CStorageItem::create()); }
