/*
 * Limits the drawing of a subtree to a rectangle by setting the scissor around Node::visit.
 * clipInNodeSpace picks the rectangle, getClippingRectInWorld carries it through the node's
 * transform, and visit turns it into pixels. The scissor state is shared by all nodes, so visit
 * saves it first and puts it back last, which lets clipping nodes nest.
 */
#include "engine/resources/ClippingNode.h"

#include <algorithm>
#include <cstdio>

#include "engine/resources/Scissor.h"

namespace engine {
namespace {

Rect intersection(const Rect& a, const Rect& b) {
    const float left = std::max(a.getMinX(), b.getMinX());
    const float right = std::min(a.getMaxX(), b.getMaxX());
    const float bottom = std::max(a.getMinY(), b.getMinY());
    const float top = std::min(a.getMaxY(), b.getMaxY());
    // Rectangles that merely touch count as not overlapping; the result then has zero size instead
    // of a negative one.
    if (right <= left || top <= bottom) return Rect(left, bottom, 0.0f, 0.0f);
    return Rect(left, bottom, right - left, top - bottom);
}

}  // namespace

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    ClippingNode* node = new ClippingNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->setStencil(stencil);
    node->autorelease();
    return node;
}

void ClippingNode::setClippingRect(const Rect& rect) {
    m_clipRect = rect;
    m_hasClipRect = true;
}

// A rectangle set by hand wins over the stencil. When the result is false, out is left as it was.
bool ClippingNode::clipInNodeSpace(Rect& out) const {
    if (m_hasClipRect) {
        out = m_clipRect;
        return true;
    }
    if (m_stencil) {
        out = m_stencil->boundingBox();
        return true;
    }
    return false;
}

Rect ClippingNode::getClippingRectInWorld() const {
    Rect local;
    if (!clipInNodeSpace(local)) return Rect();
    return nodeToWorldTransform().apply(local);
}

// Tests this node's own clip and not those of its ancestors. With clipping off or no clip set,
// everything counts as visible.
bool ClippingNode::isVisibleInClip(const Rect& worldRect) const {
    Rect local;
    if (!m_clippingEnabled || !clipInNodeSpace(local)) return true;
    const Rect overlap = intersection(getClippingRectInWorld(), worldRect);
    return overlap.size.width > 0.0f && overlap.size.height > 0.0f;
}

std::string ClippingNode::describeExtra() const {
    Rect local;
    if (!clipInNodeSpace(local)) return std::string();
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "clip %g,%g %gx%g", double(local.origin.x), double(local.origin.y),
                  double(local.size.width), double(local.size.height));
    return buffer;
}

void ClippingNode::visit() {
    Rect local;
    if (!isVisible() || !m_clippingEnabled || !clipInNodeSpace(local)) {
        Node::visit();
        return;
    }
    const bool wasEnabled = Scissor::isEnabled();
    const Rect previous = Scissor::getRect();
    Rect pixels = Scissor::pointsToPixels(getClippingRectInWorld());
    // An inner clip may narrow the outer one but not widen it: x from 0 to 100 outside and from 50
    // to 150 inside leaves 50 to 100. Both are in pixels at this point.
    if (wasEnabled) pixels = intersection(previous, pixels);

    Scissor::enable(pixels);
    Node::visit();
    if (wasEnabled) {
        Scissor::enable(previous);
    } else {
        Scissor::disable();
    }
}

}  // namespace engine
