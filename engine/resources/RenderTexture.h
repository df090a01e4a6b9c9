#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/BlendFunc.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

// An off-screen picture that nodes are drawn into. Headless: between begin()
// and end(), visit(node) records what would be drawn (the node and its
// visible subtree, in drawing order: children below zero, the node, the
// other children) instead of producing pixels. The result is a texture of
// the size in pixels (points times the content scale) shown by getSprite(),
// which is flipped vertically as a drawn-into texture comes out.
class RenderTexture : public Node {
public:
    struct Color4F {
        float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    };

    // One node as it would be drawn.
    struct DrawRecord {
        std::string className;
        std::string description;  // the node's describeExtra()
        Rect worldBox;            // its content rectangle in design points
        BlendFunc blendFunc;      // of a sprite; the default for other nodes
        bool isSprite = false;
        uint8_t opacity = 255;  // displayed opacity
        int depth = 0;          // 0 for the node given to visit, 1 for its children...
    };

    // Size in points; null for a size that is not positive.
    static RenderTexture* create(int width, int height);
    virtual bool initWithWidthAndHeight(int width, int height);

    std::string getClassName() const override { return "RenderTexture"; }
    std::string describeExtra() const override;

    void begin();
    // begin() after clear(r, g, b, a).
    void beginWithClear(float r, float g, float b, float a);
    // Forgets what was drawn; the picture becomes the colour.
    void clear(float r, float g, float b, float a);
    // Draws a node with its visible subtree, as it stands in the scene;
    // outside begin()/end() nothing is recorded (logged).
    void visit(Node* node);
    void end();
    bool isDrawing() const { return m_drawing; }

    // The node's own visit (its sprite child), as for any node.
    using Node::visit;

    Sprite* getSprite() const { return m_sprite.get(); }
    Texture2D* getTexture() const { return m_texture.get(); }
    const std::vector<DrawRecord>& getRecords() const { return m_records; }
    const Color4F& getClearColor() const { return m_clearColor; }
    // begin()/end() pairs since creation.
    unsigned int getPassCount() const { return m_passes; }

protected:
    RenderTexture() = default;

private:
    void record(Node* node, int depth);

    RefPtr<Texture2D> m_texture;
    RefPtr<Sprite> m_sprite;
    std::vector<DrawRecord> m_records;
    Color4F m_clearColor;
    bool m_drawing = false;
    unsigned int m_passes = 0;
};

}  // namespace engine
