#include "game/battle/campaign/SysMenu.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "game/core/app/DataModel.h"

void SysMenu::showRecv(const char* /*text*/) { engine::log("SysMenu::showRecv: not built yet"); }

engine::Scene* SysMenu::scene() {
    engine::log("SysMenu::scene: not built yet");
    engine::Scene* scene = engine::Scene::create();
    if (SysMenu* layer = SysMenu::create()) {
        scene->addChild(layer);
        DataModel::getModel()->setCityMap(layer);
    }
    return scene;
}

SysMenu::~SysMenu() { DataModel::getModel()->clearCityMap(this); }

SysMenu* SysMenu::create() { return engine::createWithInit<SysMenu>(); }
