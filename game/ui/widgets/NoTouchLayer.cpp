/*
 * Switches touch on during init and adds no touch handlers of its own.
 */
#include "game/ui/widgets/NoTouchLayer.h"

NoTouchLayer* NoTouchLayer::create() { return engine::createWithInit<NoTouchLayer>(); }

bool NoTouchLayer::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    return true;
}
