#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

// A node whose children only show inside a rectangle. The rectangle is in
// the node's own space; without one, the stencil node's bounding box (in the
// node's space) is used. While the node is visited the scissor test is on
// with that rectangle in window pixels (narrowed to an outer clip, if any),
// and the previous state is restored afterwards.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    std::string getClassName() const override { return "ClippingNode"; }
    std::string describeExtra() const override;

    void setClippingRect(const Rect& rect);
    const Rect& getClippingRect() const { return m_clipRect; }
    bool hasClippingRect() const { return m_hasClipRect; }
    void setStencil(Node* stencil) { m_stencil = stencil; }
    Node* getStencil() const { return m_stencil.get(); }
    // Off: children show everywhere.
    void setClippingEnabled(bool enabled) { m_clippingEnabled = enabled; }
    bool isClippingEnabled() const { return m_clippingEnabled; }

    // The clip rectangle in design points; empty when there is none.
    Rect getClippingRectInWorld() const;
    // Whether a rectangle in design points would show through this clip.
    bool isVisibleInClip(const Rect& worldRect) const;

    void visit() override;

protected:
    ClippingNode() = default;

private:
    bool clipInNodeSpace(Rect& out) const;

    Rect m_clipRect;
    bool m_hasClipRect = false;
    bool m_clippingEnabled = true;
    RefPtr<Node> m_stencil;
};

}  // namespace engine
