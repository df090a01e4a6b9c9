#include "game/battle/campaign/SysMenu.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "game/core/app/DataModel.h"

SysMenu* SysMenu::create() {
    SysMenu* layer = engine::createWithInit<SysMenu>();
    if (layer) engine::log("SysMenu: not built yet");
    return layer;
}

engine::Scene* SysMenu::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (SysMenu* layer = create()) {
        scene->addChild(layer);
        DataModel::getModel()->setCityMap(layer);
    }
    return scene;
}

SysMenu::~SysMenu() { DataModel::getModel()->clearCityMap(this); }

void SysMenu::showRecv(const char* /*text*/) { engine::log("SysMenu::showRecv: not built yet"); }
