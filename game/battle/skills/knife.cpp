#include "game/battle/skills/knife.h"

#include "engine/base/Log.h"

knife* knife::create() {
    knife* node = new knife();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    return node;
}

void knife::startAnimation(const engine::Point& point) {
    engine::log("knife::startAnimation: not built yet");
    setPosition(point);
}
