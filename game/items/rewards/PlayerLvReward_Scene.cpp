#include "game/items/rewards/PlayerLvReward_Scene.h"

#include "engine/base/Log.h"

PlayerLvReward_Scene* PlayerLvReward_Scene::create() { return engine::createWithInit<PlayerLvReward_Scene>(); }

bool PlayerLvReward_Scene::init() {
    if (!engine::Layer::init()) return false;
    engine::log("PlayerLvReward_Scene: not built yet");
    return true;
}
