/*
 * Holds one hero's identity and combat values together with the icon sprite that stands for it on
 * a screen. Create loads the icon and fills the identity, then passes the values to UpdateInfo,
 * which can later replace them alone. The names and sprite names come from one table searched by
 * kind.
 */
#include "game/castle/heroes/CHero.h"

#include "engine/director/Director.h"
#include "engine/director/TouchDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "game/core/stores/RubbishBin.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

namespace {

struct Kind {
    int kind;
    const char* name;
    const char* sprite;
};

const Kind kKinds[] = {
    {CHero::kPangJuan, "庞涓", "PangJuan"}, {CHero::kLianPo, "廉颇", "LianPo"},
    {CHero::kWangJian, "王翦", "WangJian"}, {CHero::kJingKe, "荆轲", "JingKe"},
    {CHero::kLiMu, "李牧", "LiMu"},         {CHero::kLinXiangRu, "蔺相如", "LinXiangRu"},
    {CHero::kTianDan, "田单", "TianDan"},   {CHero::kZhaoShe, "赵奢", "ZhaoShe"},
    {CHero::kBaiQi, "白起", "BaiQi"},       {CHero::kWuQi, "吴起", "WuQi"},
};

// A plain search by kind, so the order of the rows does not matter; callers must handle null for
// an unknown kind.
const Kind* findKind(int kind) {
    for (const Kind& entry : kKinds)
        if (entry.kind == kind) return &entry;
    return nullptr;
}

}  // namespace

std::string CHero::kindName(int kind) {
    const Kind* entry = findKind(kind);
    return entry ? entry->name : "";
}

std::string CHero::kindSpriteName(int kind) {
    const Kind* entry = findKind(kind);
    return entry ? entry->sprite : "";
}

std::string CHero::iconName(int kind) { return "icon_hero_" + std::to_string(kind) + ".png"; }

CHero::CHero() { init(); }

// Gives back the card's reference only. A screen that added the icon to itself has to remove it on
// its own.
CHero::~CHero() {
    if (m_pIcon) m_pIcon->release();
}

int CHero::Create(int id, int kind, int level, const std::string& type, int health, int attack, int defence, int hit,
                  int critical, int counter, int dodge, float factor) {
    const std::string icon = iconName(kind);
    // Lets Create run again on the same card without keeping the former icon's reference.
    if (m_pIcon) m_pIcon->release();
    m_pIcon = Sprite::create(icon);
    // The icon stays null when no sprite could be made, which setPosition and the destructor allow
    // for.
    if (m_pIcon) {
        m_pIcon->retain();
        ScreenLayout::halveOnSmallWindowInPixels({m_pIcon});
    }
    RubbishBin::getInstance()->addTexturePathToBin(icon);
    m_iHeroID = id;
    m_iKind = kind;
    m_iLevel = level;
    m_sType = type;
    // An unknown kind leaves m_sName as it was, which is empty on a new card.
    if (const Kind* entry = findKind(kind)) m_sName = entry->name;
    UpdateInfo(health, attack, defence, hit, critical, counter, dodge, factor);
    return 1;
}

void CHero::UpdateInfo(int health, int attack, int defence, int hit, int critical, int counter, int dodge,
                       float factor) {
    m_iHealth = health;
    m_iAttack = attack;
    m_iDefence = defence;
    m_iHit = hit;
    m_iCritical = critical;
    m_iCounter = counter;
    m_iDodge = dodge;
    m_fFactor = factor;
}

// The card node's own position is not changed, so reading it back does not tell where the icon is.
void CHero::setPosition(const Point& position) {
    if (m_pIcon) m_pIcon->setPosition(position);
}

void CHero::onEnter() {
    Node::onEnter();
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

void CHero::onExit() {
    // Undoes the registration of onEnter, so the dispatcher keeps no pointer to a card that has
    // left the scene.
    Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    Node::onExit();
}

bool CHero::ccTouchBegan(Touch* /*touch*/) { return true; }

void CHero::ccTouchMoved(Touch* /*touch*/) {}

void CHero::ccTouchEnded(Touch* /*touch*/) {}
