#pragma once

#include <algorithm>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Selectors.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}  // namespace engine

class Enemy;
class GameLayer;

// Small pieces the stratagem skills share.
namespace SkillActions {

// The animation of the cache under `name`, once; one without frames when the
// cache has none.
engine::FiniteTimeAction* playOnce(const char* name);
// The same for ever.
engine::ActionInterval* playForever(const char* name);

// The whole part of `ratio` per cent of `totalHp`, kept within int.
float shareOfHealth(int totalHp, float ratio);
// Scale that gives the sprite `width`; 1 for a picture without width.
float scaleToWidth(const engine::Sprite* sprite, float width);

// A skill hit (kind 0) on each enemy; each is held while it is hit.
void strike(const std::vector<Enemy*>& enemies, float damage);

// The castle on the battle layer: the map's object "end", doubled.
engine::Point castleSpot();
// The battle layer under `node`, or null when it stands on another layer.
GameLayer* battleOf(engine::Node* node);

// An effect sprite of the frame, or an empty sprite when the frame is not loaded.
engine::Sprite* effectSprite(const char* frame);

// The sprite's actions stop, then the animations play once each in turn and
// `done` is called on `target` (with the sprite) when they end.
void runInTurn(engine::Sprite* sprite, const std::vector<const char*>& names, engine::Ref* target,
               engine::SEL_CallFuncN done);
// One animation once, then `done`.
void runOnce(engine::Sprite* sprite, const char* name, engine::Ref* target, engine::SEL_CallFuncN done);
// The sprite's actions stop, then the animation loops at `speed`.
void runForever(engine::Sprite* sprite, const char* name, float speed = 1.0f);

// The road nearest to `point`: roads 1 to (lanes / 3) of the battle's lane
// map, each by the points of its middle lane 3r - 1; ties go to the first.
// Gives the chosen middle lane and the index of its point nearest to
// `point`; false when no road has points.
bool nearestRoad(const engine::Point& point, std::vector<engine::Point>& lane, int& index);

// A value as an int, kept within the int range (NaN gives 0).
int toInt(double value);

// Lays three traps on the battle layer at the points of `lane` `offsets`
// away from `nearest` (clamped to the lane), tagged tagBase + 1 to 3, at
// `scale`; `laid` holds them.
template <class Trap>
void layTraps(engine::Node* layer, const std::vector<engine::Point>& lane, int nearest, const int (&offsets)[3],
              int tagBase, float scale, std::vector<engine::RefPtr<Trap>>& laid) {
    const int last = static_cast<int>(lane.size()) - 1;
    for (int k = 1; k <= 3; ++k) {
        const int index = std::max(0, std::min(nearest + offsets[k - 1], last));
        Trap* trap = Trap::create();
        if (!trap) continue;
        laid.emplace_back(trap);
        trap->release();  // the list holds the one made
        layer->addChild(trap, 0, tagBase + k);
        trap->setAnchorPoint(engine::Point(0.5f, 0.5f));
        trap->startAnimation(lane[static_cast<size_t>(index)]);
        trap->setScale(scale);
    }
}

// Takes the laid traps off the battle layer and lets them go.
template <class Trap>
void removeTraps(std::vector<engine::RefPtr<Trap>>& laid) {
    for (const engine::RefPtr<Trap>& trap : laid)
        if (trap->getParent()) trap->removeFromParentAndCleanup(true);
    laid.clear();
}

}  // namespace SkillActions
