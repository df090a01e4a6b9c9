/*
 * Creates a layer and wraps it in a new scene; if the layer's init fails, the caller still gets
 * the scene, only without the layer.
 */
#include "game/core/GameHomeLayer.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

engine::Scene* GameHomeLayer::scene() {
    engine::log("GameHomeLayer::scene: not built yet");
    engine::Scene* scene = engine::Scene::create();
    if (GameHomeLayer* layer = GameHomeLayer::create()) scene->addChild(layer);
    return scene;
}

GameHomeLayer* GameHomeLayer::create() {
    auto* layer = new GameHomeLayer();
    if (!layer->init()) {
        // Not yet in the autorelease pool, so a direct delete frees it exactly once.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool GameHomeLayer::init() { return engine::Layer::init(); }

void GameHomeLayer::showRecv(const char* /*text*/) { engine::log("GameHomeLayer::showRecv: not built yet"); }
