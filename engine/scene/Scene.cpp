/*
 * Builds the root node of a screen, sized to the director's window; init() must succeed before
 * create() hands the scene out, autoreleased.
 */
#include "engine/scene/Scene.h"

#include "engine/director/Director.h"

namespace engine {

Scene* Scene::create() {
    Scene* scene = new Scene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

Scene::Scene() {
    m_ignoreAnchorPointForPosition = true;
    // Sets the pivot for scale and rotation only.
    m_anchorPoint = Point(0.5f, 0.5f);
}

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
