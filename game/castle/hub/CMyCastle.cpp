#include "game/castle/hub/CMyCastle.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

engine::Scene* CMyCastle::scene() {
    engine::log("CMyCastle::scene: not built yet");
    engine::Scene* scene = engine::Scene::create();
    if (CMyCastle* layer = CMyCastle::create()) scene->addChild(layer);
    return scene;
}

CMyCastle* CMyCastle::create() {
    auto* layer = new CMyCastle();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool CMyCastle::init() { return engine::Layer::init(); }

void CMyCastle::doConfirm() { engine::log("CMyCastle::doConfirm: not built yet"); }
