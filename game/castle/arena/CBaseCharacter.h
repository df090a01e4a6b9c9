#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {
class Action;
class FiniteTimeAction;
class ProgressTimer;
class Sprite;
}  // namespace engine

// One fighter of the arena replay: its body sprite and HP bar, which the
// screen adds to itself, the animations of its sprite sheet, and the run,
// strike and run back of a round. The screen owns it; the fighter node never
// joins a scene.
class CBaseCharacter : public engine::Node {
public:
    static constexpr float kRunTime = 0.25f;
    static constexpr float kStrikeOffset = 20.0f;
    static constexpr float kBarLift = 25.0f;
    static constexpr float kBarTime = 0.5f;
    static constexpr float kFadeTime = 1.0f;
    enum { kSidePlayer = -1, kSideOpponent = 1 };

    // Loads the sheet (name + ".plist" with name + ".png") and builds, for
    // every animation name A, the cached animations A + "left", "right",
    // "up", "down" (direction count 4; 2: left and right; 0: one named A)
    // from the frames A + "_Left_" + k + ".png" and so on, k from 0 below
    // the most frames, up to the first frame missing.
    static CBaseCharacter* Create(const std::string& name, int kind, float hp, const std::vector<std::string>& actions,
                                  const std::vector<int>& directions, const std::vector<float>& delays, int maxFrames,
                                  const std::string& sheet);
    ~CBaseCharacter() override;

    std::string getClassName() const override { return "CBaseCharacter"; }

    // Body at the point, home there, HP bar just above.
    using engine::Node::setPosition;
    void setPosition(const engine::Point& point) override;

    // The cached animation name + suffix on the body, forever or once; a
    // missing animation plays nothing.
    void PlayAction(const std::string& suffix, bool loop);
    void StandRight();
    void StandLeft();
    // Runs to the target, strikes it and runs back home.
    void attackTarget(CBaseCharacter* target);
    void attackRight(CBaseCharacter* target);
    void attackLeft(CBaseCharacter* target);
    void Return();
    // HP down by d, the bar follows, the hurt animation plays.
    void takeDamage(float d);
    void Die();

    // HP as a share of the maximum, 0..100; 0 when the maximum is 0 or less.
    float hpPercent() const;

    const std::string& getName() const { return m_sName; }
    int getKind() const { return m_iKind; }
    int getSide() const { return m_iSide; }
    void setSide(int side) { m_iSide = side; }
    int getDirections() const { return m_iDirections; }
    bool isStanding() const { return m_bStanding; }
    bool isAttacking() const { return m_bAttacking; }
    bool isDying() const { return m_bDying; }
    float getHP() const { return m_fHP; }
    float getMaxHP() const { return m_fMaxHP; }
    const engine::Point& getHome() const { return m_home; }
    engine::Sprite* getBody() const { return m_pBody.get(); }
    engine::ProgressTimer* getHPBar() const { return m_pHPBar.get(); }
    const std::vector<std::string>& getSheets() const { return m_sheets; }
    // Strikes begun and turns back made so far: the screen compares them
    // frame by frame, so no strike is missed however short its animation.
    unsigned int getStrikes() const { return m_iStrikes; }
    unsigned int getReturns() const { return m_iReturns; }

protected:
    CBaseCharacter() = default;
    bool init(const std::string& name, int kind, float hp, const std::vector<std::string>& actions,
              const std::vector<int>& directions, const std::vector<float>& delays, int maxFrames,
              const std::string& sheet);

private:
    // The animation once, or an instant when it is missing.
    engine::FiniteTimeAction* once(const std::string& suffix) const;
    void runTo(const engine::Point& point, bool right, const std::function<void()>& then);
    void strike(CBaseCharacter* target, const char* suffix);

    int m_iDirections = 0;
    std::string m_sName;
    engine::RefPtr<engine::Sprite> m_pBody;
    engine::Point m_home;
    bool m_bStanding = false;
    bool m_bAttacking = false;
    bool m_bDying = false;
    float m_fMaxHP = 0.0f;
    float m_fHP = 0.0f;
    engine::RefPtr<engine::ProgressTimer> m_pHPBar;
    int m_iKind = 0;
    std::vector<std::string> m_sheets;
    int m_iSide = kSidePlayer;
    unsigned int m_iStrikes = 0;
    unsigned int m_iReturns = 0;
};
