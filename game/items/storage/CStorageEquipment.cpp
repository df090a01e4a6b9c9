#include "game/items/storage/CStorageEquipment.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

CStorageEquipment* CStorageEquipment::create() { return engine::createWithInit<CStorageEquipment>(); }

engine::Scene* CStorageEquipment::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (CStorageEquipment* layer = create()) scene->addChild(layer);
    return scene;
}

bool CStorageEquipment::init() {
    if (!engine::Layer::init()) return false;
    engine::log("CStorageEquipment: not built yet");
    return true;
}
