#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/director/TargetedTouchDelegate.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
class Touch;
}  // namespace engine

// The card of one owned hero (a general): identity, level, type text, the
// seven combat values, and the kind's icon sprite, which the screen that
// lists the card adds to itself. The card node is never added to a scene;
// the screen that made it with `new` deletes it with its list.
class CHero : public engine::Node, public engine::TargetedTouchDelegate {
public:
    // Hero kinds.
    enum {
        kPangJuan = 7469,
        kLianPo,
        kWangJian,
        kJingKe,
        kLiMu,
        kLinXiangRu,
        kTianDan,
        kZhaoShe,
        kBaiQi,
        kWuQi,
        kFirstKind = kPangJuan,
        kLastKind = kWuQi,
    };

    // The shown name and the arena replay's sprite base name of a kind;
    // empty for a kind outside the table.
    static std::string kindName(int kind);
    static std::string kindSpriteName(int kind);
    // "icon_hero_<kind>.png".
    static std::string iconName(int kind);

    CHero();
    ~CHero() override;

    std::string getClassName() const override { return "CHero"; }

    // The icon (made here, not added anywhere), identity and values; 1.
    int Create(int id, int kind, int level, const std::string& type, int health, int attack, int defence, int hit,
               int critical, int counter, int dodge, float factor);
    void UpdateInfo(int health, int attack, int defence, int hit, int critical, int counter, int dodge, float factor);
    // Moves the icon, not the card.
    using engine::Node::setPosition;
    void setPosition(const engine::Point& position) override;

    void onEnter() override;
    void onExit() override;
    // Claims every touch; moves and ends do nothing.
    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchMoved(engine::Touch* touch) override;
    void ccTouchEnded(engine::Touch* touch) override;

    int m_iHeroID = 0;
    int m_iKind = 0;
    std::string m_sName;
    int m_iLevel = 0;
    std::string m_sType;
    engine::Sprite* m_pIcon = nullptr;  // retained by the card
    engine::Point m_slotPosition;
    int m_iAttack = 0;
    int m_iDefence = 0;
    int m_iHealth = 0;
    int m_iHit = 0;
    int m_iDodge = 0;
    int m_iCritical = 0;
    int m_iCounter = 0;
    float m_fFactor = 0.0f;
};
