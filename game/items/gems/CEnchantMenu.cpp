#include "game/items/gems/CEnchantMenu.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

CEnchantMenu* CEnchantMenu::create() { return engine::createWithInit<CEnchantMenu>(); }

engine::Scene* CEnchantMenu::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (CEnchantMenu* layer = create()) scene->addChild(layer);
    return scene;
}

bool CEnchantMenu::init() {
    if (!engine::Layer::init()) return false;
    engine::log("CEnchantMenu: not built yet");
    return true;
}
