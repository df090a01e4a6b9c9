#include "game/castle/info/CHelpMenu.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

CHelpMenu* CHelpMenu::create() { return engine::createWithInit<CHelpMenu>(); }

engine::Scene* CHelpMenu::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (CHelpMenu* layer = create()) scene->addChild(layer);
    return scene;
}

bool CHelpMenu::init() {
    if (!engine::Layer::init()) return false;
    engine::log("CHelpMenu: not built yet");
    return true;
}
