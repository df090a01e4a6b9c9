/*
 * Writes a scene tree as indented text, depth first: a node's line comes before those of its
 * children, which sit two spaces deeper. A null root gives a fixed message instead.
 */
#include "host/SceneDump.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>
#include <vector>

#include "engine/scene/Node.h"

namespace {

void printNode(const engine::Node* node, std::ostream& out, int depth) {
    char geometry[160];
    std::snprintf(geometry, sizeof geometry, " tag=%d z=%d pos=(%g,%g) visible=%d", node->getTag(), node->getZOrder(),
                  node->getPositionX(), node->getPositionY(), node->isVisible() ? 1 : 0);
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << SceneDump::className(node) << geometry;
    const std::string extra = node->describeExtra();
    if (!extra.empty()) out << ' ' << extra;
    out << '\n';

    // Sorts a copy, so the node's own list keeps its order. The stable sort leaves equal z-orders
    // in list order: z 1, 0, 1 prints the second child, then the first, then the third.
    std::vector<const engine::Node*> children(node->getChildren().begin(), node->getChildren().end());
    std::stable_sort(children.begin(), children.end(),
                     [](const engine::Node* a, const engine::Node* b) { return a->getZOrder() < b->getZOrder(); });
    for (const engine::Node* child : children) printNode(child, out, depth + 1);
}

}  // namespace

std::string SceneDump::className(const engine::Node* node) {
    if (!node) return std::string();
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*node).name(), nullptr, nullptr, &status);
    // The engine's own class name stands in when demangling fails.
    std::string name = status == 0 && demangled ? demangled : node->getClassName();
    // The demangler allocates with malloc, hence free, which accepts null as well.
    std::free(demangled);
    const size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

void SceneDump::print(const engine::Node* node, std::ostream& out) {
    if (!node) {
        out << "(no running scene)\n";
        return;
    }
    printNode(node, out, 0);
}
