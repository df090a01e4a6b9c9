#include "game/castle/heroes/CHero_Training.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

CHero_Training* CHero_Training::create() { return engine::createWithInit<CHero_Training>(); }

engine::Scene* CHero_Training::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (CHero_Training* layer = create()) scene->addChild(layer);
    return scene;
}

bool CHero_Training::init() {
    if (!engine::Layer::init()) return false;
    engine::log("CHero_Training: not built yet");
    return true;
}
