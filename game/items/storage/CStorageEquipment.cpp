/*
 * Shows the equipment bag and follows a sale made in its pop-up. buildCards parses the listed
 * texts and passes them to AddItem, tap copies the selected piece into the pop-up, and frameStep
 * watches the pop-up's sold flag, takes the piece out and closes the gap. A tap finds its piece by
 * index, a sale by item id, because the pop-up keeps the id. The cover art is moved along with the
 * pages by moveExtras and settleExtras.
 */
#include "game/items/storage/CStorageEquipment.h"

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "game/core/stores/RubbishBin.h"
#include "game/items/equipment/CEquipmentInfomation.h"
#include "game/items/gems/GemScreenParts.h"
#include "game/items/model/ItemString.h"
#include "game/items/model/widgets/CItem.h"
#include "game/items/storage/CStorageGem.h"
#include "game/items/storage/CStorageItem.h"
#include "game/items/storage/StorageCover_Equipment.h"

using namespace engine;

CStorageEquipment* CStorageEquipment::create() { return createWithInit<CStorageEquipment>(); }

Scene* CStorageEquipment::scene() {
    Scene* scene = Scene::create();
    if (CStorageEquipment* layer = create()) scene->addChild(layer);
    return scene;
}

StorageScreen::Look CStorageEquipment::look() const {
    return Look{"tag_Equipment_click.png", 70, {"tag_Gem.png", "tag_Item.png"}, {202, 334}, 15, 10, true, 0.2f};
}

PagedGrid::Layout CStorageEquipment::cardLayout() const { return bagLayout(Point(135, 480)); }

bool CStorageEquipment::init() {
    // Set ahead of the base init, so that code run from there already finds it true.
    m_bEquipmentDrag = true;
    if (!StorageScreen::init()) return false;
    m_pSaleTip = gemscreen::addArt(this, "TiShi_ChuShou.png", Point(480, 320), 17);
    // The tip stays invisible until frameStep flashes it after a sale.
    if (m_pSaleTip) m_pSaleTip->setOpacity(0);
    m_pCover = StorageCover_Equipment::create();
    if (m_pCover) {
        m_pCover->setPosition(Point(1670, 243));
        addChild(m_pCover, 2);
    }
    return true;
}

// The new pop-up is cleaned at once, the same call hidePopUp makes, so it starts out hidden. If it
// cannot be made, m_pPopUp stays null, which the other methods check for.
void CStorageEquipment::makePopUp() {
    m_pPopUp = CEquipmentInfomation::create();
    if (!m_pPopUp) return;
    m_pPopUp->createInfomation(CEquipmentInfomation::kModeSell);
    m_pPopUp->clean();
    addChild(m_pPopUp, kPopUpZ);
}

void CStorageEquipment::hidePopUp() {
    if (m_pPopUp) m_pPopUp->clean();
}

void CStorageEquipment::buildCards(const Json::Value& data) {
    int sum = 0;
    if (!gemscreen::numberMember(data, "sum", sum)) log("CStorageEquipment: list without a count");
    // A list of 75 pieces is cut to the first 60.
    if (sum > kCapacity) {
        log("CStorageEquipment: %d pieces, %d shown", sum, kCapacity);
        sum = kCapacity;
    }
    // The entries are keyed from 1, not 0. A number without a text is skipped and the ones after
    // it are still read.
    for (int k = 1; k <= sum; ++k) {
        std::string text;
        if (!gemscreen::textAt(data, k, text)) continue;
        ItemFields f;
        if (!ItemString::parse(text, ItemString::Form::Bag, f))
            log("CStorageEquipment: short item \"%s\"", text.c_str());
        // A short item is only logged above; its piece is still added from the fields in f.
        AddItem(f.id, f.picture, f.name, f.type, f.quality, f.text, f.extra, f.level, f.price, f.stat1, f.stat2,
                f.sockets[0].kind, f.sockets[0].quality, f.sockets[1].kind, f.sockets[1].quality, f.sockets[2].kind,
                f.sockets[2].quality);
    }
}

void CStorageEquipment::AddItem(int id, const std::string& icon, const std::string& name, int type, int quality,
                                const std::string& text, int extra, int level, int price, int stat1, int stat2,
                                int socket1Kind, int socket1Quality, int socket2Kind, int socket2Quality,
                                int socket3Kind, int socket3Quality) {
    RubbishBin::getInstance()->addTexturePathToBin(icon);
    CItem* piece =
        CItem::create(id, icon, name, type, quality, text, extra, level, static_cast<float>(price), stat1, stat2,
                      socket1Kind, socket1Quality, socket2Kind, socket2Quality, socket3Kind, socket3Quality);
    addCard(piece, 8);
    // Read after addCard, when the piece has its place in the grid. sorInverntory writes it again
    // whenever the bag is laid out anew.
    piece->m_home = piece->getPosition();
    piece->release();  // the list holds it now
}

// Works from m_iSelected instead of the point; an index outside the list, such as -1, does
// nothing.
void CStorageEquipment::tap(const Point& /*point*/) {
    if (m_iSelected < 0 || m_iSelected >= static_cast<int>(m_cards.size()) || !m_pPopUp) return;
    auto* piece = static_cast<CItem*>(m_cards[static_cast<size_t>(m_iSelected)]);
    highlight(m_iSelected);
    // The pop-up opens 160 to the right: a piece at x 135 puts it at x 295.
    m_pPopUp->setPosition(piece->getPosition() + Point(160, 0));
    m_pPopUp->updateInfomation(piece->m_pIcon ? piece->m_pIcon->getTexture() : nullptr, piece->m_name, piece->m_type,
                               piece->m_quality, piece->m_extra, piece->m_stat1, piece->m_stat2, piece->m_price,
                               piece->m_level, piece->m_socketKind[0], piece->m_socketQuality[0],
                               piece->m_socketKind[1], piece->m_socketQuality[1], piece->m_socketKind[2],
                               piece->m_socketQuality[2], piece->m_id, 0);
}

// Does nothing until the pop-up reports a sale. The item id is read from the pop-up before clean
// is called on it.
void CStorageEquipment::frameStep() {
    if (!m_pPopUp || !m_pPopUp->isSold()) return;
    // The sold piece is the one shown in the pop-up.
    int sold = -1;
    for (size_t k = 0; k < m_cards.size(); ++k)
        if (static_cast<CItem*>(m_cards[k])->m_id == m_pPopUp->getItemId()) sold = static_cast<int>(k);
    // If no piece has the id, nothing is removed, but the flag is still lowered and the screen
    // refreshed.
    if (sold >= 0) removeCard(static_cast<size_t>(sold));
    // Without this the next step would handle the same sale again.
    m_pPopUp->setSold(false);
    m_pPopUp->clean();
    sorInverntory();
    showValues();
    gemscreen::flash(m_pSaleTip, 0.15f, 0.75f, 0.25f);
    // The running actions are stopped first, so they cannot move or change the highlight after it
    // has been put aside.
    if (m_pHighlight) {
        m_pHighlight->stopAllActions();
        m_pHighlight->setPosition(Point(0, 960));
    }
    // The indexes behind the removed piece have shifted, so the old one must not be kept.
    m_iHighlighted = -1;
}

// Lays the remaining pieces out without gaps, then copies each new home into its piece. The copy
// relies on m_homes having an entry for each card, in the same order.
void CStorageEquipment::sorInverntory() {
    layOut(Point(136, 480), 98);
    for (size_t k = 0; k < m_cards.size(); ++k) static_cast<CItem*>(m_cards[k])->m_home = m_homes[k];
}

void CStorageEquipment::moveExtras(float dx) { PagedGrid::moveBy(m_pCover, dx); }

void CStorageEquipment::settleExtras(float duration) {
    // The size check keeps index 2 in range; until all page frames have homes, the cover is left
    // where it is.
    if (m_frameHomes.size() == static_cast<size_t>(kPages)) PagedGrid::moveHome(m_pCover, m_frameHomes[2], duration);
}

// The numbers follow the order of the other tabs in look(): 0 is gems, 1 is items.
void CStorageEquipment::switchTo(int tab) {
    if (tab == 0) transToGemStorage();
    if (tab == 1) transToItemStorage();
}

void CStorageEquipment::transToGemStorage() { showStorage(CStorageGem::create()); }

void CStorageEquipment::transToItemStorage() { showStorage(CStorageItem::create()); }
