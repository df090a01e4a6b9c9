/*
 * Collects picture file names in a queue, a null name giving just ".png", and removes only its own
 * children.
 */
#include "game/castle/achievements/CAchievementLayer.h"

CAchievementLayer* CAchievementLayer::create() { return engine::createWithInit<CAchievementLayer>(); }

void CAchievementLayer::showAchievement(const char* name) { m_queue.push_back(std::string(name ? name : "") + ".png"); }

void CAchievementLayer::animFinish(engine::Node* node) {
    if (node && node->getParent() == this) removeChild(node, true);
}
