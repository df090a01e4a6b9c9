/*
 * Runs the gem combining screen: gems go from a paged grid into three slots, a charm may raise the
 * rate, and the server decides the result. GetData asks for the list; onList builds stacks, rates
 * and charms from it and then turns touches on. Touches fill the slots, combine_Gem sends them and
 * onCombined applies the answer. Two flags guard these steps: m_bReady lets the buttons act, and
 * m_bCombining freezes the slots until the result has been shown. m_stacks and m_homes run in
 * parallel, one home position per stack.
 */
#include "game/items/gems/CCombineMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Touch.h"
#include "engine/net/HttpResponse.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/records/JsonField.h"
#include "game/core/server/HttpPost.h"
#include "game/core/stores/RubbishBin.h"
#include "game/items/gems/CMosaicMenu.h"
#include "game/items/gems/GemScreenParts.h"
#include "game/items/model/ItemArt.h"
#include "game/items/model/ItemDatabase.h"
#include "game/items/model/ItemKinds.h"
#include "game/items/model/ItemString.h"
#include "game/items/model/widgets/CGemItem.h"
#include "game/items/popups/CConsumableInformation.h"
#include "game/items/popups/CGemInformation.h"
#include "game/items/popups/PopupSupport.h"

using namespace engine;

namespace {

// Stacks lie above the page frames (7) and below the overlay picture (15); slots and charms lie
// above that overlay, and the pop-up panels above everything else here.
constexpr int kStackZ = 8;
constexpr int kSlotZ = 16;
constexpr int kPanelZ = 50;
constexpr float kPageWidth = 464.0f;
const Point kSlotPoints[3] = {Point(126, 354), Point(222, 354), Point(316, 354)};
const Point kCharmSlotPoint(408, 354);
const Point kResultPoint(268, 494);
const Point kCharmPoints[CCombineMenu::kCharmCount] = {Point(646, 160), Point(740, 160), Point(834, 160)};
const Point kCharmCountPoints[CCombineMenu::kCharmCount] = {Point(666, 140), Point(760, 140), Point(854, 140)};

bool inGridArea(const Point& p) { return p.x > 545 && p.x < 925 && p.y > 265 && p.y < 550; }

}  // namespace

// Four columns by three rows give 12 stacks a page, 60 over the five pages. The page width is the
// constant the page frames use too, so stacks and frames travel the same distance on a turn.
PagedGrid CCombineMenu::grid() {
    PagedGrid::Layout layout;
    layout.first = Point(560, 469);
    layout.columnStep = 93;
    layout.rowStep = 99;
    layout.columns = 4;
    layout.rows = 3;
    layout.pageWidth = kPageWidth;
    layout.pages = 5;
    layout.threshold = 40;
    layout.duration = 0.25f;
    return PagedGrid(layout);
}

CCombineMenu* CCombineMenu::create() { return createWithInit<CCombineMenu>(); }

Scene* CCombineMenu::scene() {
    Scene* scene = Scene::create();
    // A layer that fails to initialise leaves an empty scene rather than a null one.
    if (CCombineMenu* layer = create()) scene->addChild(layer);
    return scene;
}

CCombineMenu::~CCombineMenu() {
    // Each charm gem was made with new in onList, so the screen holds that reference and gives it
    // back here.
    for (Charm& charm : m_charms) {
        if (charm.gem) charm.gem->release();
        charm.gem = nullptr;
    }
    // The panels and page frames are children and go with the layer.
    itemdb::close(&m_db);
}

bool CCombineMenu::init() {
    if (!Layer::init()) return false;
    m_grid = grid();
    // GetData runs from the scheduler, after init has returned, so the loading label is already in
    // place when the database is opened and the request goes out.
    scheduleOnce(schedule_selector(CCombineMenu::GetData), 0.0f);
    m_pLoading = gemscreen::addLabel(this, "Loading...", 20, Point(480, 360), kPanelZ);
    gemscreen::addArt(this, "HeCheng_bj.jpg", Point(0, 0), 0, true, 2.0f);
    gemscreen::addArt(this, "HeCheng_DaDong.png", Point(0, 0), 15, true, 2.0f);
    gemscreen::addArt(this, "tag_HeCheng_click.png", Point(202, 606), 18);
    m_pPageMarker = gemscreen::addArt(this, "FanYe.png", Point(690, 242), 20);
    m_pRateLabel = gemscreen::addLabel(this, "", 20, Point(280, 201), 16);
    m_pSuccessFlash = gemscreen::addArt(this, "texiao.png", kResultPoint, 17);
    m_pMissingTip = gemscreen::addArt(this, "BaoShiShuLiang.png", Point(268, 200), 30);
    m_pSuccessTip = gemscreen::addArt(this, "HeChengChengGong.png", Point(268, 196), 17);
    m_pFailureTip = gemscreen::addArt(this, "HeChengShiBai.png", Point(268, 196), 17);
    // The tips stay in the layer all the time at opacity 0; gemscreen::flash brings them up when
    // needed.
    for (Sprite* tip : {m_pSuccessFlash, m_pMissingTip, m_pSuccessTip, m_pFailureTip})
        if (tip) tip->setOpacity(0);

    gemscreen::addStrip(this, 20);
    m_pCombineButton = gemscreen::addButton(this, "HeCheng_button.png", "HeCheng_button_click.png", this,
                                            menu_selector(CCombineMenu::combine_Gem), Point(268, 146), 18);
    m_pInlayTab = gemscreen::addButton(this, "XiangQian_tag.png", "XiangQian_tag.png", this,
                                       menu_selector(CCombineMenu::transToMosaicMenu), Point(72, 606), 18);

    m_pGemPanel = CGemInformation::create();
    m_pCharmPanel = CConsumableInformation::create();
    // Later code still tests both panels for null, but a screen that came through init has them.
    if (!m_pGemPanel || !m_pCharmPanel) return false;
    m_pGemPanel->createInfomation(CGemInformation::kModeNoButton);
    m_pCharmPanel->createInfomation(CConsumableInformation::kModeUse);
    m_pGemPanel->clean();
    m_pCharmPanel->clean();
    addChild(m_pGemPanel, kPanelZ);
    addChild(m_pCharmPanel, kPanelZ);
    return true;
}

// --- requests and replies

void CCombineMenu::GetData(float /*dt*/) {
    if (m_pLoading) {
        m_pLoading->removeFromParentAndCleanup(true);
        m_pLoading = nullptr;
    }
    m_bReady = true;
    if (!m_db) itemdb::open(&m_db);
    // The slot sprites are built once, even if GetData runs again. The three gem slots and the
    // charm slot start hidden, while the result frame shows from the start.
    if (!m_bSlotsBuilt) {
        m_bSlotsBuilt = true;
        for (int n = 0; n < 3; ++n) {
            m_slotSprites[n] = gemscreen::addArt(this, "DaoJuKuang.png", kSlotPoints[n], kSlotZ);
            if (m_slotSprites[n]) m_slotSprites[n]->setVisible(false);
        }
        m_pCharmSlotSprite = gemscreen::addArt(this, "DaoJuKuang.png", kCharmSlotPoint, kSlotZ);
        if (m_pCharmSlotSprite) m_pCharmSlotSprite->setVisible(false);
        m_pResult = gemscreen::addArt(this, "DaoJuKuang.png", kResultPoint, kSlotZ);
    }
    HttpPost::getInstance()->send(gemscreen::path("/?ct=info&ac=bs&usersn=%s").c_str(), this,
                                  httpresponse_selector(CCombineMenu::onRequestCompleted), "td");
}

// Handles both replies. Only a combine is registered in m_pending, so take finds nothing for the
// list request and known stays false there. Each failing path hands a known combine to onCombined,
// which unlocks the screen.
void CCombineMenu::onRequestCompleted(Node* /*node*/, HttpResponse* response) {
    CombineRequest request;
    const bool known = m_pending.take(response, request);
    Json::Value root;
    int code = 0;
    int id = 0;
    if (!HttpPost::readEnvelope(HttpPost::getResponseString(response), root, code, id)) {
        // No answer to a combine: the screen must not stay locked.
        if (known) onCombined(0, request);
        return;
    }
    // 201 passes as well as 200: for a combine it means that the attempt was answered but did not
    // succeed, which onCombined treats apart from an error.
    if (code != 200 && code != 201) {
        HttpPost::processError(id, code);
        if (known) onCombined(code, request);
        return;
    }
    switch (id) {
    case kListReply:
        if (const Json::Value* data = HttpPost::dataOrLog(root, id)) onList(*data);
        break;
    case kCombineReply:
        // Without its request there is no kind or quality to build the result from, so such a
        // reply is only logged.
        if (!known) {
            log("CCombineMenu: combine reply for no request of this screen");
            break;
        }
        onCombined(code, request);
        break;
    default: log("http unexpected id: %d", id); break;
    }
}

// Gives null for an unknown kind or quality, and before the first list has filled the map. Quality
// 3 is read from index 2.
Texture2D* CCombineMenu::gemTexture(int kind, int quality) const {
    auto found = m_gemTextures.find(kind);
    if (found == m_gemTextures.end() || !itemkinds::isGemQuality(quality)) return nullptr;
    return found->second[static_cast<size_t>(quality - 1)];
}

// Replaces the stacks on each list, but builds textures, page frames and charms only once. Member
// "1" holds the gems, "2" the charms and "3" the rates; a missing member skips its part.
void CCombineMenu::onList(const Json::Value& data) {
    if (m_gemTextures.empty()) {
        for (int k = 0; k < itemkinds::kGemKindCount; ++k) {
            const int kind = itemkinds::gemKindAt(k).kind;
            std::vector<Texture2D*>& textures = m_gemTextures[kind];
            for (int q = itemkinds::kMinGemQuality; q <= itemkinds::kMaxGemQuality; ++q)
                textures.push_back(itemart::texture(itemkinds::gemPicture(kind, q)));
        }
        m_pFrameTexture = itemart::texture("DaoJuKuang.png");
    }
    for (CGemItem* stack : m_stacks) stack->removeFromParentAndCleanup(true);
    // The stacks have just left the layer, so their pointers must go from the list before new ones
    // are added; the homes go with them to stay in step.
    m_stacks.clear();
    m_homes.clear();
    if (const Json::Value* gems = JsonField::member(data, "1")) {
        const int members = static_cast<int>(gems->isObject() ? gems->size() : 0);
        // Entries are keyed by number from 1, so the member count gives the last key to try. A key
        // without text is passed over.
        for (int k = 1; k <= members; ++k) {
            std::string text;
            if (!gemscreen::textAt(*gems, k, text)) continue;
            GemStack stack;
            if (!GemStack::parse(text, stack) || stack.count <= 0) {
                log("CCombineMenu: gem stack \"%s\" left out", text.c_str());
                continue;
            }
            newStack(stack.id, stack.kind, stack.quality, stack.count);
        }
    }
    if (m_pageFrames.empty()) {
        for (int k = 0; k < m_grid.layout().pages; ++k) {
            // The frame of the current page stands at x 738 and the others a page width apart: on
            // page 0, frame 1 is at 738 + 464 = 1202. Subtracting the page keeps this right on
            // later pages too.
            Sprite* frame = gemscreen::addArt(this, "BaoShiHeCheng_Kuang.png",
                                              Point(738 + kPageWidth * static_cast<float>(k - m_grid.page()), 412), 7);
            if (frame) m_pageFrames.push_back(frame);
        }
    }
    if (const Json::Value* rates = JsonField::member(data, "3")) {
        for (int q = 1; q <= kRateCount; ++q) {
            int rate = 0;
            // A rate the reply leaves out keeps its earlier value.
            if (gemscreen::numberMember(*rates, std::to_string(q).c_str(), rate)) m_rates[q] = rate;
        }
    }
    const Json::Value* charms = JsonField::member(data, "2");
    for (int n = 0; n < kCharmCount; ++n) {
        Charm& charm = m_charms[n];
        if (charm.gem) continue;
        std::string text;
        if (!charms || !gemscreen::textAt(*charms, n + 1, text)) continue;
        // The record reads "id,count,bonus". For "7,3,10.5" the commas are at 1 and 3, giving id 7
        // and bonus 10.5. The count is cut only at its start, so toInt receives "3,10.5" and has
        // to stop at the comma. Without commas, count and bonus are 0.
        const size_t first = text.find(',');
        const size_t second = first == std::string::npos ? first : text.find(',', first + 1);
        const int charmId = ItemString::toInt(text.substr(0, first));
        const int count = first == std::string::npos ? 0 : ItemString::toInt(text.substr(first + 1));
        const float bonus =
            second == std::string::npos ? 0.0f : static_cast<float>(std::atof(text.c_str() + second + 1));
        const itemdb::ConsumableRow row = itemdb::consumable(m_db, charmId);
        char picture[32];
        std::snprintf(picture, sizeof picture, "HeChengFu%d.png", n + 1);
        charm.gem = new CBonuseGem();
        // atof accepts "nan" and "inf", and touchCharms later casts the bonus to int, which is
        // undefined for such values; they become 0 here.
        charm.gem->Create(charmId, picture, std::isfinite(bonus) ? bonus : 0.0f, row.name.c_str(),
                          row.description.c_str());
        charm.count = std::max(count, 0);
        if (Sprite* sprite = charm.gem->m_pSprite) {
            sprite->setPosition(kCharmPoints[n]);
            addChild(sprite, 16);
        }
        gemscreen::addArt(this, "DaoJuKuang.png", kCharmPoints[n], 15);
        char label[32];
        std::snprintf(label, sizeof label, "%d", charm.count);
        charm.label = gemscreen::addLabel(this, label, 20, kCharmCountPoints[n], 17);
    }
    m_bDataArrived = true;
    // Touches start only now, when stacks, slots and charms exist for the handlers to work on.
    setTouchEnabled(true);
}

// Appends a stack at the next free cell; its index is the list size before the push. m_stacks
// holds plain pointers without a retain of its own, so a stack lives as long as it is a child of
// the layer.
CGemItem* CCombineMenu::newStack(int id, int kind, int quality, int count) {
    const itemdb::GemRow row = itemdb::gem(m_db, kind, quality);
    CGemItem* item = CGemItem::create(row.icon, id, row.name, kind, quality, row.bonus, count, false);
    const int i = static_cast<int>(m_stacks.size());
    const Point home = m_grid.home(i);
    item->setPosition(home);
    addChild(item, kStackZ);
    m_stacks.push_back(item);
    m_homes.push_back(home);
    return item;
}

// Afterwards the stack may be destroyed and every later index is one lower, so callers must not go
// on using an old pointer or index. An index outside the list is ignored.
void CCombineMenu::removeStack(int index) {
    if (index < 0 || index >= static_cast<int>(m_stacks.size())) return;
    m_stacks[static_cast<size_t>(index)]->removeFromParentAndCleanup(true);
    m_stacks.erase(m_stacks.begin() + index);
    m_homes.erase(m_homes.begin() + index);
    sort_Gem();
}

// Closes gaps without changing the order of the stacks. Homes are taken afresh from the grid for
// the current page.
void CCombineMenu::sort_Gem() {
    // Nothing to lay out in an empty grid.
    if (m_stacks.empty()) return;
    m_homes.resize(m_stacks.size());
    for (size_t i = 0; i < m_stacks.size(); ++i) {
        m_homes[i] = m_grid.home(static_cast<int>(i));
        // A move still running from ScroolBack would otherwise carry the stack on to its old
        // place.
        m_stacks[i]->stopAllActions();
        m_stacks[i]->setPosition(m_homes[i]);
        reorderChild(m_stacks[i], kStackZ);
    }
}

int CCombineMenu::stackAt(const Point& point) const {
    for (size_t i = 0; i < m_stacks.size(); ++i)
        if (m_stacks[i]->boundingBox().containsPoint(point)) return static_cast<int>(i);
    return -1;
}

// Finds the first stack of this gem, or -1; the id plays no part, so gems are pooled by kind and
// quality.
int CCombineMenu::stackOf(int kind, int quality) const {
    for (size_t i = 0; i < m_stacks.size(); ++i)
        if (m_stacks[i]->m_kind == kind && m_stacks[i]->m_quality == quality) return static_cast<int>(i);
    return -1;
}

// Adds one gem to its stack, or opens a new stack of one with id 0 when the grid has none of this
// kind and quality.
void CCombineMenu::addGem(int kind, int quality) {
    const int at = stackOf(kind, quality);
    if (at >= 0) {
        CGemItem* stack = m_stacks[static_cast<size_t>(at)];
        stack->m_count += 1;
        stack->updateGemSumLabel();
        return;
    }
    newStack(0, kind, quality, 1);
    sort_Gem();
}

// --- the slots

Sprite* CCombineMenu::getSlotSprite(int n) const { return n >= 0 && n < 3 ? m_slotSprites[n] : nullptr; }

Sprite* CCombineMenu::getCharmSprite(int n) const {
    return n >= 0 && n < kCharmCount && m_charms[n].gem ? m_charms[n].gem->m_pSprite : nullptr;
}

// The index is not checked; callers pass 0 to 2.
void CCombineMenu::showSlot(int n, bool shown) {
    if (m_slotSprites[n]) m_slotSprites[n]->setVisible(shown);
}

// Kind 0 is what marks a slot as empty: takeFromStack, combine_Gem and the rate label all test for
// it.
void CCombineMenu::clearSlot(int n) {
    CGem& gem = m_slots[n];
    gem.m_id = gem.m_kind = gem.m_quality = gem.m_value = 0;
    gem.m_name.clear();
    showSlot(n, false);
}

// Moves count gems from a stack into the slots from firstSlot on. The caller must keep count
// within both the stack and the slots left, because the whole count comes off the stack. With 5
// gems and count 3, slots 0 to 2 fill and 2 gems stay; with 2 gems and count 2, the third slot
// stays empty and the stack is removed.
void CCombineMenu::fillSlots(int index, int count, int firstSlot) {
    CGemItem* stack = m_stacks[static_cast<size_t>(index)];
    for (int n = firstSlot; n < firstSlot + count && n < 3; ++n) {
        CGem& gem = m_slots[n];
        gem.m_id = stack->m_id;
        gem.m_name = stack->m_name;
        gem.m_kind = stack->m_kind;
        gem.m_quality = stack->m_quality;
        gem.m_value = stack->m_value;
        if (m_slotSprites[n]) {
            if (stack->m_pIcon && stack->m_pIcon->getTexture())
                m_slotSprites[n]->setTexture(stack->m_pIcon->getTexture());
            m_slotSprites[n]->setVisible(true);
        }
    }
    stack->m_count -= count;
    stack->updateGemSumLabel();
    // Comes last, since removing the stack may free it.
    if (stack->m_count <= 0) removeStack(index);
}

// Puts slotted gems back into the grid. The slots are filled with one kind and quality at a time,
// so slot 0 speaks for all: three gems returned to a stack of 4 make 7.
void CCombineMenu::returnSlotted(int count) {
    const CGem& first = m_slots[0];
    const int at = stackOf(first.m_kind, first.m_quality);
    if (count == 3 && at >= 0) {
        m_stacks[static_cast<size_t>(at)]->m_count += 3;
        m_stacks[static_cast<size_t>(at)]->updateGemSumLabel();
    } else if (count == 2 && at >= 0) {
        CGemItem* stack = m_stacks[static_cast<size_t>(at)];
        log("SelectedGemSum: %d", stack->m_count);
        stack->m_count += 2;
        stack->updateGemSumLabel();
    } else if (count > 0) {
        newStack(0, first.m_kind, first.m_quality, count);
        sort_Gem();
    }
    // Must follow the return, because first refers to slot 0 and would read as empty after
    // clearing.
    for (int n = 0; n < 3; ++n) clearSlot(n);
}

// Decides what a touched stack does. Empty slots take up to three of its gems; after a failed
// combine one matching gem fills the third slot; a different gem sends the slotted ones back and
// takes their place.
void CCombineMenu::takeFromStack(int index) {
    CGemItem* stack = m_stacks[static_cast<size_t>(index)];
    const CGem& first = m_slots[0];
    const bool sameAsSlotted = stack->m_kind == first.m_kind && stack->m_quality == first.m_quality;
    if (first.m_kind <= 0) {
        fillSlots(index, std::min(3, stack->m_count), 0);
        return;
    }
    if (m_bRefill) {
        if (sameAsSlotted) {
            // A failed combine leaves slots 0 and 1 filled, so just slot 2 needs a gem.
            fillSlots(index, 1, 2);
            m_bRefill = false;
            return;
        }
        // Copied before the slotted gems go back, so the stack can be found again by value after
        // the grid has been laid out anew.
        const int kind = stack->m_kind;
        const int quality = stack->m_quality;
        const int id = stack->m_id;
        returnSlotted(2);
        m_bRefill = false;
        // The stack may have moved in the grid.
        for (size_t i = 0; i < m_stacks.size(); ++i) {
            if (m_stacks[i]->m_id == id && m_stacks[i]->m_kind == kind && m_stacks[i]->m_quality == quality) {
                fillSlots(static_cast<int>(i), std::min(3, m_stacks[i]->m_count), 0);
                break;
            }
        }
        return;
    }
    // Touching more of the gem that is already slotted changes nothing.
    if (sameAsSlotted) return;
    int slotted = 0;
    for (const CGem& gem : m_slots)
        if (gem.m_kind > 0) ++slotted;
    CGemItem* touched = stack;
    // The extra reference keeps the pointer valid until the release below, even when fillSlots
    // empties the stack and takes it off the layer. The search compares pointers, as several
    // stacks can share id 0.
    touched->retain();
    returnSlotted(slotted);
    for (size_t i = 0; i < m_stacks.size(); ++i) {
        if (m_stacks[i] == touched) {
            fillSlots(static_cast<int>(i), std::min(3, touched->m_count), 0);
            break;
        }
    }
    touched->release();
}

// A tap on the filled charm slot gives the charm back; a tap on a charm in the row puts it into
// the slot and shows its panel. Id 0 stands for an empty charm slot. Counts change here, when a
// charm enters or leaves the slot, not when the combine is answered.
void CCombineMenu::touchCharms(const Point& point) {
    if (m_charmSlot.m_id != 0 && m_pCharmSlotSprite && m_pCharmSlotSprite->isVisible() &&
        m_pCharmSlotSprite->boundingBox().containsPoint(point)) {
        for (Charm& charm : m_charms) {
            if (!charm.gem || charm.gem->m_id != m_charmSlot.m_id) continue;
            ++charm.count;
            char label[32];
            std::snprintf(label, sizeof label, "%d", charm.count);
            if (charm.label) charm.label->setString(label);
            break;
        }
        m_pCharmSlotSprite->setVisible(false);
        m_charmSlot.m_id = 0;
        m_charmSlot.m_fBonus = 0;
        m_iBonus = 0;
        return;
    }
    for (int n = 0; n < kCharmCount; ++n) {
        Charm& chosen = m_charms[n];
        if (!chosen.gem || !chosen.gem->m_pSprite || !chosen.gem->m_pSprite->boundingBox().containsPoint(point))
            continue;
        // With none left the tap still opens the panel below, but the charm slot stays as it is.
        if (chosen.count >= 1) {
            // The charm in the slot goes back first. Choosing the same charm again therefore evens
            // out: a count of 2 rises to 3 and falls to 2.
            if (m_charmSlot.m_id != 0) {
                for (Charm& charm : m_charms) {
                    if (!charm.gem || charm.gem->m_id != m_charmSlot.m_id) continue;
                    ++charm.count;
                    char label[32];
                    std::snprintf(label, sizeof label, "%d", charm.count);
                    if (charm.label) charm.label->setString(label);
                    break;
                }
            }
            m_charmSlot.m_id = chosen.gem->m_id;
            m_charmSlot.m_fBonus = chosen.gem->m_fBonus;
            m_charmSlot.m_name = chosen.gem->m_name;
            if (m_pCharmSlotSprite) {
                if (chosen.gem->m_pSprite->getTexture())
                    m_pCharmSlotSprite->setTexture(chosen.gem->m_pSprite->getTexture());
                m_pCharmSlotSprite->setVisible(true);
            }
            // The fraction is dropped, so a bonus of 10.5 adds 10 to the rate shown.
            m_iBonus = static_cast<int>(chosen.gem->m_fBonus);
            --chosen.count;
            char label[32];
            std::snprintf(label, sizeof label, "%d", chosen.count);
            if (chosen.label) chosen.label->setString(label);
        }
        if (m_pCharmPanel) {
            m_pCharmPanel->updateInfomation(0, chosen.gem->m_id, chosen.count, chosen.gem->m_name, chosen.gem->m_text,
                                            0);
            m_pCharmPanel->setPosition(Point(point.x, 200));
        }
        return;
    }
}

// Shows a rate only for three gems of one kind and quality, and clears the label otherwise. The
// bonus cannot push it past 100: a rate of 90 with a bonus of 15 reads "100%".
void CCombineMenu::updateSucecsfulRate() {
    if (!m_pRateLabel) return;
    const CGem& a = m_slots[0];
    const CGem& b = m_slots[1];
    const CGem& c = m_slots[2];
    if (a.m_kind <= 0 || a.m_kind != b.m_kind || a.m_kind != c.m_kind || a.m_quality != b.m_quality ||
        a.m_quality != c.m_quality) {
        m_pRateLabel->setString("");
        return;
    }
    const int q = a.m_quality;
    if (q >= 1 && q <= 5) {
        char text[32];
        std::snprintf(text, sizeof text, "%d%%", std::min(100, m_rates[q] + m_iBonus));
        m_pRateLabel->setString(text);
    } else if (q == 6) {
        m_pRateLabel->setString("MAX");
    }
}

// --- combining

void CCombineMenu::combine_Gem(Ref* /*sender*/) {
    if (!m_bReady) return;
    m_bReady = false;
    DDPlayMusic::getIntance()->playMenuMusic(4);
    const CGem& a = m_slots[0];
    const CGem& b = m_slots[1];
    const CGem& c = m_slots[2];
    if (a.m_kind <= 0 || b.m_kind <= 0 || c.m_kind <= 0) {
        // The buttons stay locked until the tip has faded.
        gemscreen::flash(m_pMissingTip, 0.25f, 0.75f, 0.25f, [this] { m_bReady = true; });
        return;
    }
    if (a.m_kind == b.m_kind && a.m_kind == c.m_kind && a.m_quality == b.m_quality && a.m_quality == c.m_quality) {
        // The highest quality combines no further; nothing is sent for it.
        if (a.m_quality < itemkinds::kMinGemQuality || a.m_quality >= itemkinds::kMaxGemQuality) {
            log("CCombineMenu: gems of quality %d are not combined", a.m_quality);
            m_bReady = true;
            return;
        }
        // The request remembers what was sent, and onCombined works out the new gem from it rather
        // than from the slots. Slot 0's id goes to the server together with the charm's id, which
        // is 0 when no charm is set.
        CombineRequest request;
        request.kind = a.m_kind;
        request.quality = a.m_quality;
        const std::string path =
            gemscreen::path("/?ct=edit&ac=up_bs&usersn=%s&bid=%ld&protect=%ld", a.m_id, m_charmSlot.m_id);
        if (m_pending.send(path, this, httpresponse_selector(CCombineMenu::onRequestCompleted), "td", request)) {
            m_bCombining = true;
        } else {
            // If nothing was sent no reply will come, so the lock has to be released here.
            m_bReady = true;
        }
        return;
    }
    if (a.m_kind != b.m_kind || a.m_kind != c.m_kind) itempopup::showMessage("宝石颜色不一致");
    m_bReady = true;
}

// Applies the answer. 200 uses up all three gems and the charm and yields one gem a quality
// higher, so three of quality 2 become one of quality 3. 201 costs the third gem and the charm.
// Other codes leave the slots alone.
void CCombineMenu::onCombined(int code, const CombineRequest& request) {
    if (code == 200) {
        DDPlayMusic::getIntance()->playMenuMusic(5);
        const int kind = request.kind;
        const int quality = request.quality + 1;
        if (m_pResult) {
            if (Texture2D* texture = gemTexture(kind, quality)) m_pResult->setTexture(texture);
        }
        // The new gem joins the grid only when the flash ends; until then the result frame shows
        // its picture and both locks hold, so no touch can fill the slots in between.
        gemscreen::flash(m_pSuccessFlash, 0.25f, 0.75f, 0.25f, [this, kind, quality] {
            addGem(kind, quality);
            clearSlot(0);
            if (m_pResult && m_pFrameTexture) m_pResult->setTexture(m_pFrameTexture);
            if (m_pRateLabel) m_pRateLabel->setString("");
            m_bCombining = false;
            m_bReady = true;
        });
        if (m_pRateLabel) m_pRateLabel->setString("");
        for (int n = 0; n < 3; ++n) showSlot(n, false);
        clearSlot(1);
        clearSlot(2);
        // The charm is spent. Its count went down when it entered the slot, so only the slot is
        // emptied.
        m_charmSlot.m_id = 0;
        m_charmSlot.m_fBonus = 0;
        if (m_pCharmSlotSprite) m_pCharmSlotSprite->setVisible(false);
        m_iBonus = 0;
        gemscreen::flash(m_pSuccessTip, 0.25f, 0.0f, 0.25f);
        return;
    }
    if (code == 201) {
        clearSlot(2);
        m_charmSlot.m_id = 0;
        m_charmSlot.m_fBonus = 0;
        if (m_pCharmSlotSprite) m_pCharmSlotSprite->setVisible(false);
        m_iBonus = 0;
        // Tells takeFromStack that two gems are still slotted and the next matching one belongs in
        // slot 2.
        m_bRefill = true;
        gemscreen::flash(m_pFailureTip, 0.25f, 0.75f, 0.25f, [this] {
            m_bCombining = false;
            m_bReady = true;
        });
        // With the third slot empty this clears the rate label.
        updateSucecsfulRate();
        return;
    }
    // An error or no answer: nothing changed on the server's side as far as
    // this screen knows; the slots stay and the screen takes input again.
    m_bCombining = false;
    m_bReady = true;
}

// --- paging

void CCombineMenu::PageDown() {
    const float dx = m_grid.apply(PagedGrid::kNextPage);
    for (Point& home : m_homes) home.x += dx;
    if (m_pPageMarker) m_pPageMarker->setPosition(m_pPageMarker->getPosition() + Point(23, 0));
    ScroolBack();
}

void CCombineMenu::PageUp() {
    const float dx = m_grid.apply(PagedGrid::kPreviousPage);
    for (Point& home : m_homes) home.x += dx;
    if (m_pPageMarker) m_pPageMarker->setPosition(m_pPageMarker->getPosition() - Point(23, 0));
    ScroolBack();
}

// Moves stacks and frames to their places for the current page, after a turn as well as after a
// drag too short for one. On page 1, frame 0 goes to 274 and frame 1 to 738.
void CCombineMenu::ScroolBack() {
    const float duration = m_grid.layout().duration;
    for (size_t i = 0; i < m_stacks.size() && i < m_homes.size(); ++i)
        PagedGrid::moveHome(m_stacks[i], m_homes[i], duration);
    for (size_t k = 0; k < m_pageFrames.size(); ++k)
        PagedGrid::moveHome(m_pageFrames[k],
                            Point(738 + kPageWidth * (static_cast<float>(k) - static_cast<float>(m_grid.page())), 412),
                            duration);
}

// --- touches

void CCombineMenu::ccTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    const Point point = touches.front()->getLocation();
    m_iDragState = 0;
    m_lastPoint = point;
    m_fStep = 0;
    m_fDragSum = 0;
    m_touchStartMillis = Clock::timeOfDayMillis();
    if (m_pGemPanel) m_pGemPanel->clean();
    if (m_pCharmPanel) m_pCharmPanel->clean();
    // The slots stay as they are while a combine is under way.
    if (m_bCombining || !inGridArea(point)) return;
    const int index = stackAt(point);
    if (index >= 0) takeFromStack(index);
}

void CCombineMenu::ccTouchesMoved(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    const Point point = touches.front()->getLocation();
    m_fStep = point.x - m_lastPoint.x;
    m_lastPoint = point;
    // A drag starts with a single step of more than 10 on the right side, and smaller steps before
    // it are not counted: steps of 4, 12 and 20 sum to 32.
    if (m_iDragState == 0 && point.x > 480 && std::fabs(m_fStep) > 10.0f) m_iDragState = 2;
    if (m_iDragState != 2) return;
    m_fDragSum += m_fStep;
    // Only the sprites follow the finger; the homes stay put, so ScroolBack can undo the drag.
    for (CGemItem* stack : m_stacks) PagedGrid::moveBy(stack, m_fStep);
    for (Sprite* frame : m_pageFrames) PagedGrid::moveBy(frame, m_fStep);
}

void CCombineMenu::ccTouchesEnded(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    const Point point = touches.front()->getLocation();
    if (m_iDragState == 2) {
        switch (m_grid.turnFor(m_fDragSum)) {
        case PagedGrid::kNextPage: PageDown(); break;
        case PagedGrid::kPreviousPage: PageUp(); break;
        default: ScroolBack(); break;
        }
    } else {
        // The charm sent with a running combine must not be exchanged before its answer; paging
        // and the gem panel still work meanwhile.
        if (!m_bCombining) touchCharms(point);
        if (inGridArea(point)) {
            // Looked up afresh, since the start of this touch may have used up a stack and closed
            // the gap.
            const int index = stackAt(point);
            if (index >= 0 && m_pGemPanel) {
                CGemItem* stack = m_stacks[static_cast<size_t>(index)];
                m_pGemPanel->updateInfomation(stack->m_id, stack->m_kind, stack->m_quality, 0);
                m_pGemPanel->setPosition(stack->getPosition());
            }
        }
    }
    m_iDragState = 0;
    // Both gems and charms may have changed during the touch, and each affects the rate.
    updateSucecsfulRate();
}

// --- leaving

void CCombineMenu::transToMosaicMenu(Ref* /*sender*/) {
    // Leaving is refused while a combine or its tip is running. Clearing the flag below also stops
    // a second tap from replacing the scene twice.
    if (!m_bReady) return;
    RubbishBin::getInstance()->clearBin();
    m_bReady = false;
    DDPlayMusic::getIntance()->playMenuMusic(4);
    Scene* next = Scene::create();
    if (CMosaicMenu* layer = CMosaicMenu::create()) next->addChild(layer);
    Director::getInstance()->replaceScene(next);
}
