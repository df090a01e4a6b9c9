#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/Geometry.h"

namespace engine {
class Node;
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

}  // namespace SkillActions
