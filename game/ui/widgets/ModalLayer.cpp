/*
 * Registers the layer as a swallowing delegate, so a touch claimed in ccTouchBegan() does not go
 * on to the delegates asked later.
 */
#include "game/ui/widgets/ModalLayer.h"

#include "engine/director/Director.h"
#include "engine/director/TouchDispatcher.h"

using namespace engine;

void ModalLayer::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool ModalLayer::ccTouchBegan(Touch* /*touch*/) { return true; }

void ModalLayer::ccTouchMoved(Touch* /*touch*/) {}

void ModalLayer::ccTouchEnded(Touch* /*touch*/) {}
