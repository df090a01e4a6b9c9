#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Touch;
}  // namespace engine

// Base of the layers that block the screen below them while they are shown.
// With touch enabled it is a targeted delegate at -128 that claims every touch
// begin and does nothing with it; the layer's own menus, at the same priority
// and entered after it, are asked first and still react.
class ModalLayer : public engine::Layer {
public:
    static constexpr int kTouchPriority = -128;

    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchMoved(engine::Touch* touch) override;
    void ccTouchEnded(engine::Touch* touch) override;

protected:
    ModalLayer() = default;
};
