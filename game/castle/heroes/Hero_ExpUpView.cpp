#include "game/castle/heroes/Hero_ExpUpView.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

Hero_ExpUpView* Hero_ExpUpView::create() { return engine::createWithInit<Hero_ExpUpView>(); }

engine::Scene* Hero_ExpUpView::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (Hero_ExpUpView* layer = create()) scene->addChild(layer);
    return scene;
}

bool Hero_ExpUpView::init() {
    if (!engine::Layer::init()) return false;
    engine::log("Hero_ExpUpView: not built yet");
    return true;
}
