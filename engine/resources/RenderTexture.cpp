/*
 * Stands in for an offscreen target by recording what would be drawn: visit flattens a node tree
 * into draw records, in drawing order, and writes no pixels. Visits count only between begin and
 * end. A plain begin adds to the records already held, while clear drops them. Sizes are given in
 * points and scaled to pixels for the texture, which a child sprite shows.
 */
#include "engine/resources/RenderTexture.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/resources/ContentScale.h"

namespace engine {
namespace {

unsigned int g_renderTextureSerial = 0;

}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    RenderTexture* texture = new RenderTexture();
    if (texture->initWithWidthAndHeight(width, height)) {
        texture->autorelease();
        return texture;
    }
    delete texture;
    return nullptr;
}

bool RenderTexture::initWithWidthAndHeight(int width, int height) {
    if (width <= 0 || height <= 0 || !Node::init()) {
        log("render texture: bad size %dx%d", width, height);
        return false;
    }
    const float scale = ContentScale::get();
    char key[48];
    std::snprintf(key, sizeof key, "RenderTexture#%u", ++g_renderTextureSerial);
    // Adding 0.5 before the cast rounds to the nearest pixel: 101 points at scale 1.5 is 151.5,
    // giving 152.
    m_texture = Texture2D::create(key, int(float(width) * scale + 0.5f), int(float(height) * scale + 0.5f));
    m_sprite = Sprite::createWithTexture(m_texture.get());
    if (!m_sprite) return false;
    m_sprite->setFlipY(true);
    // This factor pair suits colours already multiplied by their alpha.
    m_sprite->setBlendFunc(BlendFunc(BlendFunc::kOne, BlendFunc::kOneMinusSrcAlpha));
    addChild(m_sprite.get());
    setContentSize(Size(float(width), float(height)));
    return true;
}

std::string RenderTexture::describeExtra() const {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%dx%d px, %zu draws", m_texture ? m_texture->getPixelsWide() : 0,
                  m_texture ? m_texture->getPixelsHigh() : 0, m_records.size());
    return buffer;
}

void RenderTexture::begin() {
    // Begins do not nest: a second one changes nothing, and the first end closes the pass.
    if (m_drawing) return;
    m_drawing = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    clear(r, g, b, a);
    begin();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    m_clearColor = Color4F{r, g, b, a};
    m_records.clear();
}

void RenderTexture::end() {
    if (!m_drawing) return;
    m_drawing = false;
    ++m_passes;
}

void RenderTexture::visit(Node* node) {
    if (!node) return;
    if (!m_drawing) {
        log("render texture: %s drawn outside begin/end", node->getClassName().c_str());
        return;
    }
    record(node, 0);
}

// An invisible node hides its whole subtree. Children with negative z-order are recorded before
// the node and the rest after it, so z-orders -1, 0 and 2 give: -1, node, 0, 2. This relies on the
// sort just below.
void RenderTexture::record(Node* node, int depth) {
    if (!node->isVisible()) return;
    node->sortAllChildren();
    const std::vector<Node*> children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i) record(children[i], depth + 1);

    DrawRecord entry;
    entry.className = node->getClassName();
    entry.description = node->describeExtra();
    // The box is in world space, not relative to this texture.
    entry.worldBox = node->nodeToWorldTransform().apply(Rect(Point(), node->getContentSize()));
    entry.opacity = node->getDisplayedOpacity();
    entry.depth = depth;
    if (const Sprite* sprite = dynamic_cast<const Sprite*>(node)) {
        entry.isSprite = true;
        entry.blendFunc = sprite->getBlendFunc();
    }
    m_records.push_back(std::move(entry));

    for (; i < children.size(); ++i) record(children[i], depth + 1);
}

}  // namespace engine
