#pragma once

#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "game/battle/enemies/TdListener.h"

namespace engine {
class Sprite;
}

class Enemy;
class TdListenSrc;
class Tower;

// An arrow, poison arrow or shell: flies a parabola of 28 steps to a point
// ahead of its target, strikes on the falling half of its flight, and leaves
// a cloud, burning ground, a crater or sub-shells behind. Listens to its
// target, so that it forgets the target when the target goes.
class Projectile : public engine::Node, public TdListener {
public:
    static constexpr double kTotalSteps = 28.0;
    static constexpr double kGravity = -1.0;
    static constexpr float kStepSeconds = 1.0f / 90.0f;
    static constexpr int kSubShellLevel = 6;
    static constexpr int kSubShellCount = 7;

    // Made and launched at the target (not null); `aim` is the landing point of level-5 arrows.
    static Projectile* ProjectileWithProjectileType(Tower* tower, Enemy* target, int level, int extra,
                                                    const engine::Point& aim);
    // A bare sub-shell.
    static Projectile* ProjectileWithProjectileType();
    // The box of an enemy's picture around its position, less `shrink` in width and height.
    static engine::Rect enemyBox(const Enemy* enemy, float shrink);

    std::string getClassName() const override { return "Projectile"; }

    virtual void Init(TdListenSrc* source);
    void Attach(TdListenSrc* source) override;
    void DeAttach() override;

    // Takes it off the battle layer and out of the projectile list.
    void removeProjec();
    void doneStateAnimation(engine::Node* node);

    void setSplashSide(int side) { m_splashSide = side; }
    int getSplashSide() const { return m_splashSide; }
    void setSpecial(bool special) { m_special = special; }
    bool isSpecial() const { return m_special; }
    TdListenSrc* getSource() const { return m_source; }
    const std::vector<Enemy*>& getHitList() const { return m_hitList; }
    bool hasHit() const { return m_hit; }
    double getCurrentStep() const { return m_step; }
    int getStepCount() const { return m_stepCount; }
    int getHitTrack() const { return m_hitTrack; }
    int getKind() const { return m_kind; }
    int getLevel() const { return m_level; }
    int getAreaSide() const { return m_areaSide; }
    int getDamage() const { return m_damage; }
    float getFreezeDuration() const { return m_freeze; }
    float getRetard() const { return m_retard; }
    const engine::Point& getStartPoint() const { return m_start; }
    const engine::Point& getTargetPoint() const { return m_target; }
    int getPathIndex() const { return m_pathIndex; }
    double getVx() const { return m_vx; }
    double getVy() const { return m_vy; }
    engine::Sprite* getMainSprite() const { return m_main; }
    engine::Sprite* getEffectSprite() const { return m_effect; }
    float getTailScale() const { return m_tailScale; }
    // True once it has landed (and not hit) or turned into a cloud or burning ground.
    bool hasLanded() const { return m_landed; }
    bool isArea() const { return m_area; }
    // The point of step t of the flight.
    engine::Point positionAt(double t) const;

    // --- the flight and what follows, driven by actions and timers
    void moveArrow();
    void Logic();
    void poisonLogic(float dt);
    void shellLogic(float dt);
    void explode(float dt);
    void Spread();
    void Tail1(float dt);
    void Tail2(float dt);
    void Tail3(float dt);
    void removeLater(float dt);
    void removeTrail(engine::Node* node);

protected:
    Projectile() = default;
    ~Projectile() override;
    friend struct engine::Factory;

private:
    bool launch(Tower* tower, Enemy* target, int level, const engine::Point& aim);
    void makeSprites(const engine::Size& targetSize);
    void computeFlight();
    void countTrack();
    // Lead points on the target's path and on the middle lane of its road.
    engine::Point getTargetPoint(Enemy* target);
    engine::Point getShellTargePoint(Enemy* target);
    int leadSteps(const Enemy* target, double rounding) const;
    void land();
    void becomeCloud(bool afterHit);
    void fadeAndRemove(float wait, float fade);
    void playThenRemove(const char* animation);
    engine::Rect ownBox() const;
    engine::Rect targetBox() const;
    void trail(const char* picture, const engine::Point& offset, float scale, int opacity);

    int m_splashSide = 0;
    bool m_special = false;
    TdListenSrc* m_source = nullptr;
    std::vector<Enemy*> m_hitList;  // compared only, never followed
    engine::Sprite* m_main = nullptr;
    engine::Sprite* m_effect = nullptr;
    engine::Size m_targetSize;
    bool m_hit = false;
    double m_step = 0.0;
    double m_totalSteps = kTotalSteps;
    double m_vx = 0.0;
    double m_vy = 0.0;
    double m_gravity = kGravity;
    engine::Point m_start;
    engine::Point m_target;
    int m_pathIndex = 0;
    std::vector<engine::Point> m_path;
    int m_stepCount = 0;
    int m_hitTrack = 0;
    int m_kind = 1;
    int m_level = 1;
    int m_areaSide = 0;
    int m_damage = 0;
    float m_freeze = 0.0f;
    float m_retard = 0.0f;
    float m_tailScale = 0.5f;
    bool m_landed = false;
    bool m_area = false;
    bool m_removed = false;
};
