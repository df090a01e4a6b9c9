/*
 * Builds the pictures and texts of one list row around a centre point and places them directly on
 * a given layer. Every node passes through add, which both attaches it and records it, so moveBy
 * and removeFromLayer reach the whole row. The recorded pointers are plain ones that rely on the
 * layer to keep the nodes alive.
 */
#include "game/castle/achievements/CAchievement_Label.h"

#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"

using namespace engine;

namespace {

// GBK file names of the list's pictures.
const char* const kRowBackground = "\xB3\xC9\xBE\xCD\xCC\xF5\xB5\xD7.png";  // 成就条底
const char* const kCover = "\xBA\xDA\xD5\xD6.png";                          // 黑罩

}  // namespace

CAchievement_Label* CAchievement_Label::Create(const char* picture, bool done, const char* text, const char* name,
                                               Node* layer, const Point& at) {
    if (!layer) return nullptr;
    // The row is a plain heap object that the caller has to delete; CAchievementMenu does so
    // through unique_ptr. A node that cannot be created is left out and the row is still returned.
    auto* row = new CAchievement_Label();
    if (Sprite* background = Sprite::create(kRowBackground)) {
        background->setPosition(at);
        row->add(background, layer, 15);
    }
    if (Sprite* icon = Sprite::create(picture ? picture : "")) {
        icon->setPosition(Point(at.x - 92.0f, at.y));
        row->add(icon, layer, 15);
        if (!done) {
            if (Sprite* cover = Sprite::create(kCover)) {
                // Same spot as the picture but z-order 16 against 15, so the cover is drawn on
                // top.
                cover->setPosition(icon->getPosition());
                row->add(cover, layer, 16);
            }
        }
    }
    if (LabelTTF* label =
            LabelTTF::create(text ? text : "", "Arial-BoldMT", 13.0f, Size(180, 15), TextHAlignment::LEFT)) {
        label->setPosition(Point(at.x + 40.0f, at.y + 9.0f));
        row->add(label, layer, 15);
    }
    if (LabelTTF* label =
            LabelTTF::create(name ? name : "", "Arial-BoldMT", 24.0f, Size(180, 15), TextHAlignment::LEFT)) {
        label->setColor(Color3B(86, 197, 254));
        label->setPosition(Point(at.x + 40.0f, at.y - 11.0f));
        row->add(label, layer, 15);
    }
    return row;
}

// The layer is not checked here; Create has already turned a null one away.
void CAchievement_Label::add(Node* node, Node* layer, int zOrder) {
    if (!node) return;
    layer->addChild(node, zOrder);
    m_nodes.push_back(node);
}

void CAchievement_Label::moveBy(const Point& offset) {
    for (Node* node : m_nodes) node->setPosition(node->getPosition() + offset);
}

void CAchievement_Label::removeFromLayer() {
    for (Node* node : m_nodes) node->removeFromParentAndCleanup(true);
    // Forgetting the pointers matters, as the nodes may be gone now; a later moveBy or second
    // removal then does nothing.
    m_nodes.clear();
}
