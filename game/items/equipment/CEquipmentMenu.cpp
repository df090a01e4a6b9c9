#include "game/items/equipment/CEquipmentMenu.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

CEquipmentMenu* CEquipmentMenu::create() { return engine::createWithInit<CEquipmentMenu>(); }

engine::Scene* CEquipmentMenu::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (CEquipmentMenu* layer = create()) scene->addChild(layer);
    return scene;
}

bool CEquipmentMenu::init() {
    if (!engine::Layer::init()) return false;
    engine::log("CEquipmentMenu: not built yet");
    return true;
}
