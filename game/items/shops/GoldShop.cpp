#include "game/items/shops/GoldShop.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

GoldShop* GoldShop::create() { return engine::createWithInit<GoldShop>(); }

engine::Scene* GoldShop::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (GoldShop* layer = create()) scene->addChild(layer);
    return scene;
}

bool GoldShop::init() {
    if (!engine::Layer::init()) return false;
    engine::log("GoldShop: not built yet");
    return true;
}
