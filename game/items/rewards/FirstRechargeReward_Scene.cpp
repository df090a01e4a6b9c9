#include "game/items/rewards/FirstRechargeReward_Scene.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

FirstRechargeReward_Scene* FirstRechargeReward_Scene::create() {
    return engine::createWithInit<FirstRechargeReward_Scene>();
}

engine::Scene* FirstRechargeReward_Scene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (FirstRechargeReward_Scene* layer = create()) scene->addChild(layer);
    return scene;
}

bool FirstRechargeReward_Scene::init() {
    if (!engine::Layer::init()) return false;
    engine::log("FirstRechargeReward_Scene: not built yet");
    return true;
}
