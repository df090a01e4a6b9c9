/*
 * Stores a skill's values and keeps its icon texture alive by reference counting.
 */
#include "game/castle/heroes/CSkill.h"

#include "engine/director/Director.h"
#include "engine/director/TouchDispatcher.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureCache.h"
#include "game/core/stores/RubbishBin.h"

using namespace engine;

CSkill::CSkill() { init(); }

CSkill::~CSkill() {
    // Gives back the reference taken in Create; without an icon there is nothing to release.
    if (m_pIcon) m_pIcon->release();
}

int CSkill::Create(int id, const std::string& iconFile, const std::string& name, const std::string& description,
                   int cooldown) {
    Texture2D* icon = iconFile.empty() ? nullptr : TextureCache::getInstance()->addImage(iconFile);
    // Retained before the old icon is released: if both are the same texture, the reverse order
    // could free it in between.
    if (icon) icon->retain();
    if (m_pIcon) m_pIcon->release();
    m_pIcon = icon;
    if (!iconFile.empty()) RubbishBin::getInstance()->addTexturePathToBin(iconFile);
    m_iSkillID = id;
    m_sName = name;
    m_sDescription = description;
    m_iCooldown = cooldown;
    return 1;
}

void CSkill::onEnter() {
    Node::onEnter();
    // Paired with the removal in onExit, so the dispatcher knows this object only while it is
    // entered.
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

void CSkill::onExit() {
    Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    Node::onExit();
}

bool CSkill::ccTouchBegan(Touch* /*touch*/) { return true; }

void CSkill::ccTouchMoved(Touch* /*touch*/) {}

void CSkill::ccTouchEnded(Touch* /*touch*/) {}
