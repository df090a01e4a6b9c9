#include "game/items/rewards/LoginReward_Scene.h"

#include "engine/base/Log.h"

LoginReward_Scene* LoginReward_Scene::create() { return engine::createWithInit<LoginReward_Scene>(); }

bool LoginReward_Scene::init() {
    if (!engine::Layer::init()) return false;
    engine::log("LoginReward_Scene: not built yet");
    return true;
}
