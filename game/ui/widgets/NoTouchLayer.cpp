#include "game/ui/widgets/NoTouchLayer.h"

#include "engine/base/Create.h"

NoTouchLayer* NoTouchLayer::create() { return engine::createWithInit<NoTouchLayer>(); }

bool NoTouchLayer::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    return true;
}
