#include "game/items/shops/CEquipmentShop.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

CEquipmentShop* CEquipmentShop::create() { return engine::createWithInit<CEquipmentShop>(); }

engine::Scene* CEquipmentShop::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (CEquipmentShop* layer = create()) scene->addChild(layer);
    return scene;
}

bool CEquipmentShop::init() {
    if (!engine::Layer::init()) return false;
    engine::log("CEquipmentShop: not built yet");
    return true;
}
