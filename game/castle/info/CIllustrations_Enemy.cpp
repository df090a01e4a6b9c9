#include "game/castle/info/CIllustrations_Enemy.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

CIllustrations_Enemy* CIllustrations_Enemy::create() { return engine::createWithInit<CIllustrations_Enemy>(); }

engine::Scene* CIllustrations_Enemy::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (CIllustrations_Enemy* layer = create()) scene->addChild(layer);
    return scene;
}

bool CIllustrations_Enemy::init() {
    if (!engine::Layer::init()) return false;
    engine::log("CIllustrations_Enemy: not built yet");
    return true;
}
