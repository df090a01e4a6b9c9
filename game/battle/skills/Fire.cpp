#include "game/battle/skills/Fire.h"

#include "engine/base/Log.h"

Fire* Fire::create() {
    Fire* node = new Fire();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    return node;
}

void Fire::startAnimation(const engine::Point& point) {
    engine::log("Fire::startAnimation: not built yet");
    setPosition(point);
}
