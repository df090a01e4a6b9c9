#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

// One row of the local achievement list: its nodes go straight onto the
// list's layer, and the row remembers them so the list can move or remove
// them.
class CAchievement_Label {
public:
    // picture: file of the achievement's picture; done: the row is reached
    // (otherwise a dark cover lies over the picture).
    static CAchievement_Label* Create(const char* picture, bool done, const char* text, const char* name,
                                      engine::Node* layer, const engine::Point& at);

    // Moves every node of the row by the offset.
    void moveBy(const engine::Point& offset);
    // Takes every node of the row off the layer.
    void removeFromLayer();

    const std::vector<engine::Node*>& getNodes() const { return m_nodes; }

private:
    CAchievement_Label() = default;
    void add(engine::Node* node, engine::Node* layer, int zOrder);

    std::vector<engine::Node*> m_nodes;  // children of the layer
};
