/*
 * Keeps the data of one gem and a sprite for others to place, and listens for touches while the
 * node is on stage.
 */
#include "game/items/model/widgets/CGem.h"

#include "engine/director/Director.h"
#include "engine/director/TouchDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "game/items/model/ItemArt.h"

CGem::~CGem() {
    if (m_pSprite) m_pSprite->release();
}

int CGem::Create(const std::string& icon, int id, const std::string& name, int kind, int quality, int value) {
    // A repeated Create gives back the former sprite before taking the new one.
    if (m_pSprite) m_pSprite->release();
    m_pSprite = itemart::sprite(icon);
    // This class adds the sprite to no parent, so its own reference keeps the sprite alive until
    // the destructor.
    if (m_pSprite) m_pSprite->retain();
    m_id = id;
    m_name = name;
    m_kind = kind;
    m_quality = quality;
    m_value = value;
    return 1;
}

void CGem::onEnter() {
    Node::onEnter();
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

void CGem::onExit() {
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    Node::onExit();
}

// Claims each touch offered to it; the moved and ended handlers then do nothing.
bool CGem::ccTouchBegan(engine::Touch* /*touch*/) { return true; }

void CGem::ccTouchMoved(engine::Touch* /*touch*/) {}

void CGem::ccTouchEnded(engine::Touch* /*touch*/) {}
