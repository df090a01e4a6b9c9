#pragma once

#include <ostream>
#include <string>

namespace engine {
class Node;
}

// Prints a node and its subtree, one node a line, children indented in
// drawing order: class, tag, z-order, position, visibility and the node
// kind's own description (texture, frame, label text).
class SceneDump {
public:
    static void print(const engine::Node* node, std::ostream& out);
    // The node's own class (the most derived one), without namespaces.
    static std::string className(const engine::Node* node);
};
