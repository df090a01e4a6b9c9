#include "game/ui/widgets/NoTouchLayer.h"

NoTouchLayer* NoTouchLayer::create() {
    NoTouchLayer* layer = new NoTouchLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool NoTouchLayer::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    return true;
}
