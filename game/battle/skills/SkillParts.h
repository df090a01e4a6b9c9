#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/director/Selectors.h"

namespace engine {
class Animation;
class Node;
class Sprite;
}  // namespace engine

class Enemy;

// Pieces the stratagem skills share: their pictures, their animations by
// name, and strikes on a group of enemies.
class SkillParts {
public:
    // A sprite of the frame, or an empty one (logged) when the frame is missing.
    static engine::Sprite* frameSprite(const char* frame);
    // The scale that draws the sprite `width` wide; 1 for a sprite of no width
    // (a missing picture).
    static float scaleToWidth(const engine::Sprite* sprite, float width);
    // The animation of the cache under `name`, or an empty one, so that a
    // missing animation plays nothing and its call-back still comes.
    static engine::Animation* animation(const char* name);
    // The sprite's actions stop, then the animation plays once and `done`
    // is called on `target` (with the sprite) when it ends.
    static void playOnce(engine::Sprite* sprite, const char* name, engine::Ref* target, engine::SEL_CallFuncN done);
    // Several animations one after the other, then `done`.
    static void playInTurn(engine::Sprite* sprite, const std::vector<const char*>& names, engine::Ref* target,
                           engine::SEL_CallFuncN done);
    // The sprite's actions stop, then the animation loops at `speed`.
    static void loop(engine::Sprite* sprite, const char* name, float speed = 1.0f);
    // Each enemy still alive takes a skill's hit (kind 0). The enemies are
    // held while the hits run, so a death on the way harms no later hit.
    static void strike(const std::vector<Enemy*>& enemies, float damage);
    // The road nearest to `point`: roads 1 to (lanes / 3) of the battle's
    // lane map, each by the points of its middle lane 3r - 1; ties go to
    // the first. Gives the chosen middle lane and the index of its point
    // nearest to `point`; false when no road has points.
    static bool nearestRoad(const engine::Point& point, std::vector<engine::Point>& lane, int& index);
    // A float value as an int, kept within the int range (NaN gives 0).
    static int toInt(double value);
};
