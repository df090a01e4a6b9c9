#include "game/battle/campaign/StageMenu.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "game/core/app/DataModel.h"

StageMenu* StageMenu::create() {
    auto* layer = new StageMenu();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void StageMenu::showRecv(const char* /*text*/) { engine::log("StageMenu::showRecv: not built yet"); }

void StageMenu::doUseSweepToken() { engine::log("StageMenu::doUseSweepToken: not built yet"); }

engine::Scene* StageMenu::scene() {
    engine::log("StageMenu::scene: not built yet");
    engine::Scene* scene = engine::Scene::create();
    if (StageMenu* layer = StageMenu::create()) {
        scene->addChild(layer);
        DataModel::getModel()->setStageMenu(layer);
    }
    return scene;
}

StageMenu::~StageMenu() { DataModel::getModel()->clearStageMenu(this); }
