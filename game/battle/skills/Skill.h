#pragma once

#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "game/core/records/gk_data.h"

namespace engine {
class Animation;
class Sprite;
}  // namespace engine

class Enemy;
class Tower;

// Base of the twenty battle skills. A skill lives on the battle layer for the
// whole battle, parked off screen between casts; a cast places it at the
// drop point and starts its effect, and its end handler undoes the effect.
class Skill : public engine::Node {
public:
    static constexpr int kFirstId = 1;
    static constexpr int kLastId = 20;
    static constexpr float kTilePixels = 64.0f;

    static engine::Point parkingSpot() { return engine::Point(5666.0f, 5000.0f); }

    // The skill of the record's id, parked at (5666, 5000); null for an id
    // outside 1 to 20.
    static Skill* SkillWithSkillType(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "Skill"; }

    virtual float getDelay() const { return m_delay; }
    virtual void setDelay(float delay) { m_delay = delay; }
    virtual float getDamage() const { return m_damage; }
    virtual void setDamage(float damage) { m_damage = damage; }
    virtual float getStrengthen() const { return m_strengthen; }
    virtual void setStrengthen(float value) { m_strengthen = value; }
    virtual float getDecelerate() const { return m_decelerate; }
    virtual void setDecelerate(float value) { m_decelerate = value; }
    virtual float getRange() const { return m_range; }
    virtual void setRange(float range) { m_range = range; }
    virtual float getSkillDC() const { return m_skillDC; }
    virtual void setSkillDC(float seconds) { m_skillDC = seconds; }
    virtual int getSkillId() const { return m_skillId; }
    virtual void setSkillId(int id) { m_skillId = id; }
    virtual int getSkillPrice() const { return m_skillPrice; }
    virtual void setSkillPrice(int price) { m_skillPrice = price; }
    virtual bool getIsCD() const { return m_isCD; }
    virtual void setIsCD(bool cooling) { m_isCD = cooling; }
    virtual float getRatio() const { return m_ratio; }
    virtual void setRatio(float ratio) { m_ratio = ratio; }
    virtual int getAddHp() const { return m_addHp; }
    virtual void setAddHp(int value) { m_addHp = value; }

    // The cast: ignored while cooling down; otherwise the class's cast entry,
    // the cooldown flag and the skill's sound.
    void fireSkillTo(const engine::Point& point);

    // Base name of the skill's pictures and sheet.
    const std::string& getAssetName() const { return m_assetName; }
    // True from a cast whose effect has an end until that end has run.
    bool isEffectRunning() const { return m_effectRunning; }

    // Leaving the scene ends an effect under way (without making anything
    // new), then the node leaves as every node does.
    void onExit() final;

    // --- areas (touching rectangles overlap)
    static bool overlaps(const engine::Rect& a, const engine::Rect& b);
    static bool contains(const engine::Rect& rect, const engine::Point& point);
    // The square of side Range centred on the skill.
    engine::Rect skillSquare() const;
    // An enemy's body size placed by the enemy's anchor, or centred on it.
    static engine::Rect enemyBox(const Enemy* enemy);
    static engine::Rect centredEnemyBox(const Enemy* enemy);
    static engine::Rect towerBox(const Tower* tower);
    // The live enemies (in list order) whose box overlaps the rectangle.
    static std::vector<Enemy*> enemiesIn(const engine::Rect& area, bool centred = false);

protected:
    Skill() = default;
    ~Skill() override;
    friend struct engine::Factory;

    // Fills the values from the record (range in tiles to pixels, damage
    // times the level number for the classes that ask) and the asset name.
    bool initWithRecord(const gk_data::_class_Skill& record, const char* assetName);
    // The class's cast entry.
    virtual void castTo(const engine::Point& point);
    // The class's end handler: undoes the effect. During teardown it must make
    // no nodes and start no actions (isTearingDown()).
    virtual void endSkill() {}

    // An effect with an end is under way; endEffect() runs the end handler once.
    void beginEffect() { m_effectRunning = true; }
    void endEffect();
    // beginEffect() and the end handler after `seconds`.
    void scheduleEnd(float seconds);
    void endTimer(float dt);
    bool isTearingDown() const { return m_tearingDown; }

    // Off screen until the next cast.
    void park(const engine::Point& spot);
    // A frame sequence into the animation cache under `name` (removed with
    // the skill): "<pattern>" with one number, or three digits when the
    // pattern holds "%d%d%d"; from `first` to `highest` (0: until a frame is
    // missing).
    engine::Animation* frameSequence(const char* name, const char* pattern, int first, int highest, float delay);
    // A marker of frame "null_8X8.png" on the battle layer; null during teardown.
    engine::Sprite* addMarker(const engine::Point& at, int zOrder, int tag);
    // Takes the battle layer's children with tags base .. base + count - 1 away.
    void removeMarkers(int baseTag, int count);
    // The battle layer the skill stands on.
    engine::Node* battleLayer() const { return getParent(); }
    // A scale halved on the window of 320 pixels.
    static float windowScale(float scale);

private:
    float m_delay = 0.0f;
    float m_damage = 0.0f;
    float m_strengthen = 0.0f;
    float m_decelerate = 0.0f;
    float m_range = 0.0f;
    float m_skillDC = 0.0f;
    int m_skillId = 0;
    int m_skillPrice = 0;
    bool m_isCD = false;
    float m_ratio = 0.0f;
    int m_addHp = 0;
    std::string m_assetName;

    bool m_effectRunning = false;
    bool m_tearingDown = false;
    std::vector<std::string> m_animationNames;
};
