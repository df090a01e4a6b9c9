#include "game/castle/heroes/CPK_HeroUpgrade.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

CPK_HeroUpgrade* CPK_HeroUpgrade::create() { return engine::createWithInit<CPK_HeroUpgrade>(); }

engine::Scene* CPK_HeroUpgrade::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (CPK_HeroUpgrade* layer = create()) scene->addChild(layer);
    return scene;
}

bool CPK_HeroUpgrade::init() {
    if (!engine::Layer::init()) return false;
    engine::log("CPK_HeroUpgrade: not built yet");
    return true;
}
