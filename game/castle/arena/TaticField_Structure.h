#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine
class CHero;

// One cell of the 3x3 formation field.
struct TaticField_Structure {
    static constexpr float kTouchSize = 120.0f;

    CHero* hero = nullptr;  // the card standing here, owned by the screen
    engine::Point center;
    engine::Rect touch;               // 120 x 120 round the centre
    unsigned char active = 0;         // from the mask of the formation in force
    engine::Sprite* frame = nullptr;  // shown while a hero stands here
    engine::Sprite* base = nullptr;   // shown while the cell is active
    engine::LabelTTF* name = nullptr;

    // Centre of cell i: the cells run top to bottom in a column, the columns
    // from the right (x 600) to the left.
    static engine::Point cellCenter(int i) {
        return engine::Point(600.0f - 126.0f * static_cast<float>(i / 3), 434.0f - 126.0f * static_cast<float>(i % 3));
    }
};
