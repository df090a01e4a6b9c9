/*
 * Builds a reward card out of separate nodes (face, labels, icon, frame) that become children of
 * the screen, not of the card. Create drops the parts of the former kind, makes the face and then
 * what the new kind needs, and addTo puts them on the screen. The card holds its own references,
 * so parts can leave the screen and come back until releaseParts gives them up. Because the parts
 * do not follow the card node, setPosition, showAll and FlipDown reach each of them by hand.
 */
#include "game/castle/heroes/CBonusCard.h"

#include <cstdio>

#include "engine/actions/ScaleTo.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "game/core/stores/RubbishBin.h"
#include "game/core/stores/TdFileUtil.h"
#include "game/items/model/ItemArt.h"
#include "game/items/model/ItemString.h"
#include "game/items/model/widgets/CBonuseGem.h"
#include "game/items/model/widgets/CGem.h"
#include "game/items/model/widgets/CItem.h"

using namespace engine;

namespace {

struct KindRow {
    const char* caption;
    const char* amount;  // null: the training bonus amount
    const char* message;
    // A negative number marks a message without a %d, which message() hands out unformatted.
    int shownAmount;  // 0: the training bonus amount
};

// Kinds 1 to 13.
const KindRow kKinds[] = {
    {"攻击", nullptr, "增加%d攻击", 0},
    {"防御", nullptr, "增加%d防御", 0},
    {"气血", nullptr, "增加%d气血", 0},
    {"暴力", nullptr, "增加%d暴击", 0},
    {"反击", nullptr, "增加%d反击", 0},
    {"命中", nullptr, "增加命中%d", 0},
    {"闪避", nullptr, "增加%d闪避", 0},
    {"刀币", "+1000", "获得%d刀币", 1000},
    {"武将经验", "+2000", "获得%d武将经验", 2000},
    {"威望", "+10", "获得%d点声望", 10},
    {"", "", "获得一块宝石", -1},
    {"", "", "获得一个护符", -1},
    {"", "", "获得一件装备", -1},
};

// Kind 1 is the first row, hence the index kind - 1. Null covers kind 0 too, which the gem and
// item forms of Create pass on to get a bare face.
const KindRow* row(int kind) {
    return kind >= CBonusCard::kFirstKind && kind <= CBonusCard::kLastKind ? &kKinds[kind - 1] : nullptr;
}

struct GemRow {
    int type;
    const char* icon;
    const char* name;
    int code;
};

// The code does not follow from the type (17 has code 18, but 18 has code 23), so both must be
// kept in the table.
const GemRow kGems[] = {
    {16, "icon_gem_161.png", "1级攻击宝石", 17}, {17, "icon_gem_171.png", "1级防御宝石", 18},
    {18, "icon_gem_181.png", "1级反击宝石", 23}, {19, "icon_gem_191.png", "1级命中宝石", 20},
    {20, "icon_gem_201.png", "1级气血宝石", 19}, {30, "icon_gem_301.png", "1级闪避宝石", 21},
    {31, "icon_gem_311.png", "1级暴击宝石", 22},
};

const Color3B kAmountColor(10, 240, 10);

}  // namespace

std::string CBonusCard::caption(int kind) {
    const KindRow* r = row(kind);
    return r && kind <= 10 ? r->caption : "";
}

std::string CBonusCard::amountText(int kind) {
    const KindRow* r = row(kind);
    if (!r || kind > 10) return "";
    // Kind 8 gives the fixed "+1000"; kinds 1 to 7 have no amount of their own and give "+20" from
    // kBonusAmount.
    return r->amount ? r->amount : "+" + std::to_string(kBonusAmount);
}

std::string CBonusCard::message(int kind) {
    const KindRow* r = row(kind);
    if (!r) return "";
    if (r->shownAmount < 0) return r->message;
    char text[64];
    // A shownAmount of 0 stands for kBonusAmount: kind 1 reads "增加20攻击", while kind 8 reads
    // "获得1000刀币".
    std::snprintf(text, sizeof text, r->message, r->shownAmount ? r->shownAmount : kBonusAmount);
    return text;
}

// The three outputs are written on a match and left as they were otherwise, so a caller has to set
// them beforehand.
bool CBonusCard::gemOfType(int gemType, std::string& icon, std::string& name, int& code) {
    for (const GemRow& gem : kGems) {
        if (gem.type != gemType) continue;
        icon = gem.icon;
        name = gem.name;
        code = gem.code;
        return true;
    }
    return false;
}

CBonusCard::CBonusCard() { init(); }

// The parts must leave the screen before they are released: removeParts finds them through the
// pointers that releaseParts sets to null, and the icon through the gem or charm that owns it.
CBonusCard::~CBonusCard() {
    removeParts();
    releaseParts();
}

// Gives up the card's references and nulls the pointers, so that a second call, or the destructor
// after Create, does not release a part twice.
void CBonusCard::releaseParts() {
    if (m_pFace) m_pFace->release();
    if (m_pCaption) m_pCaption->release();
    if (m_pAmount) m_pAmount->release();
    if (m_pGem) m_pGem->release();
    if (m_pCharm) m_pCharm->release();
    if (m_pItem) m_pItem->release();
    if (m_pItemFrame) m_pItemFrame->release();
    m_pFace = m_pItemFrame = nullptr;
    m_pCaption = m_pAmount = nullptr;
    m_pGem = nullptr;
    m_pCharm = nullptr;
    m_pItem = nullptr;
}

void CBonusCard::makeFace() {
    m_pFace = itemart::sprite("Pai_2.png");
    // An empty sprite stands in for a missing picture, so the face can be retained, placed and
    // turned like any other.
    if (!m_pFace) m_pFace = Sprite::create();
    m_pFace->retain();
}

void CBonusCard::makeFrame() {
    m_pItemFrame = itemart::sprite("DaoJuKuang.png");
    if (!m_pItemFrame) m_pItemFrame = Sprite::create();
    m_pItemFrame->retain();
}

// The old parts go first, so a card can be dealt again with another kind. A kind other than 1 to
// 10 or 12 gets the face and nothing more, which the two other forms of Create build upon.
int CBonusCard::Create(int kind) {
    removeParts();
    releaseParts();
    m_iKind = kind;
    makeFace();
    if (kind >= 1 && kind <= 10) {
        m_pCaption = LabelTTF::create(caption(kind), "Arial-BoldMT", 20);
        m_pAmount = LabelTTF::create(amountText(kind), "Arial-BoldMT", 20);
        m_pAmount->setColor(kAmountColor);
        for (LabelTTF* label : {m_pCaption, m_pAmount}) {
            // This takes the reference that releaseParts gives back later; without it a label
            // taken off the screen could be gone while the card still points to it.
            label->retain();
            itemart::fitWindow(label);
        }
    } else if (kind == kCharm) {
        m_pCharm = new CBonuseGem();
        m_pCharm->Create(7459, "HeChengFu1.png", 25, nullptr, nullptr);
        makeFrame();
    }
    return 1;
}

int CBonusCard::Create(int kind, int gemType) {
    if (kind != kGem) return Create(kind);
    // Kind 0 matches no branch, so this clears the old parts and makes just the face. It also sets
    // m_iKind to 0, which is why the real kind is stored after it.
    Create(0);
    m_iKind = kind;
    std::string icon;
    std::string name;
    int code = 0;
    // A gem kind outside the table is logged and the card goes on with an empty icon and name and
    // code 0.
    if (!gemOfType(gemType, icon, name, code)) log("CBonusCard: no gem of kind %d", gemType);
    m_pGem = new CGem();
    m_pGem->Create(icon, 0, name, code, 1, 25);
    makeFrame();
    return 1;
}

int CBonusCard::Create(int kind, const ItemFields& item) {
    if (kind != kItem) return Create(kind);
    Create(0);
    m_iKind = kind;
    // A copy, because the picture name may have to be cleared below and the caller's record is
    // const.
    ItemFields fields = item;
    if (TdFileUtil::isPlainFileName(fields.picture)) {
        RubbishBin::getInstance()->addTexturePathToBin(fields.picture);
    } else {
        log("CBonusCard: item icon \"%s\" is no plain file name", fields.icon.c_str());
        fields.picture.clear();
    }
    m_pItem = CItem::create(fields);
    makeFrame();
    return 1;
}

// Create releases the old parts before it makes new ones, so at most one of the three is set. Gem
// and charm wrap a sprite, whereas the item is itself the node.
Node* CBonusCard::iconNode() const {
    if (m_pGem) return m_pGem->m_pSprite;
    if (m_pCharm) return m_pCharm->m_pSprite;
    return m_pItem;
}

void CBonusCard::addTo(Node* screen, int faceZ, int partZ) {
    if (!screen) return;
    // Makes a repeated addTo possible: a part that still has a parent is taken off before it is
    // added again.
    removeParts();
    if (m_pFace) screen->addChild(m_pFace, faceZ);
    if (m_pCaption) screen->addChild(m_pCaption, partZ);
    if (m_pAmount) screen->addChild(m_pAmount, partZ);
    if (Node* icon = iconNode()) screen->addChild(icon, partZ);
    if (m_pItemFrame) screen->addChild(m_pItemFrame, 0);
}

// The parts stay retained by the card, so addTo can show them again afterwards.
void CBonusCard::removeParts() {
    Node* parts[] = {m_pFace, m_pCaption, m_pAmount, iconNode(), m_pItemFrame};
    for (Node* part : parts)
        if (part && part->getParent()) part->removeFromParentAndCleanup(true);
}

void CBonusCard::setPosition(const Point& position) {
    // Keeps the card's own position in step, though the parts do not depend on it. At (300, 200)
    // the caption sits at y 210 and the amount at y 190.
    Node::setPosition(position);
    if (m_pFace) m_pFace->setPosition(position);
    if (m_pCaption) m_pCaption->setPosition(Point(position.x, position.y + 10));
    if (m_pAmount) m_pAmount->setPosition(Point(position.x, position.y - 10));
    if (Node* icon = iconNode()) icon->setPosition(position);
    if (m_pItemFrame) m_pItemFrame->setPosition(position);
}

void CBonusCard::showAll(bool shown) {
    Node* parts[] = {m_pFace, m_pCaption, m_pAmount, iconNode(), m_pItemFrame};
    for (Node* part : parts)
        if (part) part->setVisible(shown);
}

void CBonusCard::FlipDown(Texture2D* back) {
    if (!m_pFace) return;
    // Without a back texture the face keeps its present picture and still turns.
    if (back) m_pFace->setTexture(back);
    // Half a turn about the vertical axis in 0.15 s: seen from the front the
    // face narrows and ends mirrored left to right.
    m_pFace->runAction(ScaleTo::create(kTurnSeconds, -m_pFace->getScaleX(), m_pFace->getScaleY()));
    // These vanish at once, not at the end of the turn. showAll(true) brings them back but undoes
    // neither the mirrored scale nor the back texture.
    Node* parts[] = {m_pCaption, m_pAmount, iconNode(), m_pItemFrame};
    for (Node* part : parts)
        if (part) part->setVisible(false);
}
