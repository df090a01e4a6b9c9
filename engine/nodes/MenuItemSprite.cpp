/*
 * Holds up to three nodes as children of a menu item and shows the one that fits the item's state.
 * State changes go to the base class first, then one visibility pass reads the enabled and
 * selected flags. Image changes share one replacing step, which lets a node fill several slots and
 * keeps it a child while another slot still uses it.
 */
#include "engine/nodes/MenuItemSprite.h"

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr int kNormalTag = 0x4e31;
constexpr int kSelectedTag = 0x4e32;
constexpr int kDisabledTag = 0x4e33;

}  // namespace

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
    return create(normal, selected, disabled, nullptr, nullptr);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Ref* target, SEL_MenuHandler selector) {
    return create(normal, selected, nullptr, target, selector);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                       SEL_MenuHandler selector) {
    MenuItemSprite* item = new MenuItemSprite();
    if (!item->initWithNormalSprite(normal, selected, disabled, target, selector)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    MenuItemSprite* item = create(normal, selected, disabled, nullptr, nullptr);
    if (item) item->setCallback(callback);
    return item;
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target,
                                          SEL_MenuHandler selector) {
    if (!initWithTarget(target, selector)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

std::string MenuItemSprite::describeExtra() const {
    return m_normalImage ? m_normalImage->describeExtra() : std::string();
}

// Slots are told apart by address, not by content, since two of them may hold the same node.
bool MenuItemSprite::usedElsewhere(const Node* image, const Node* const* slot) const {
    for (const Node* const* other : {&m_normalImage, &m_selectedImage, &m_disabledImage}) {
        if (other != slot && *other == image) return true;
    }
    return false;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
    if (slot == image) return;
    // A node already under this item is accepted, so one image can serve as both normal and
    // selected. One under another parent is refused and the slot keeps its old image.
    if (image && image->getParent() && image->getParent() != this) {
        log("MenuItemSprite: image already has another parent");
        return;
    }
    if (image && !image->getParent()) {
        addChild(image, 0, tag);
        // Puts the image's corner on the item's origin, whatever anchor it came with.
        image->setAnchorPoint(Point(0.0f, 0.0f));
        image->setPosition(Point(0.0f, 0.0f));
    }
    Node* old = slot;
    slot = image;
    // The slot already holds the new image here. If A is both normal and selected, replacing
    // normal with B leaves A a child for the selected slot.
    if (old && !usedElsewhere(old, &slot)) removeChild(old, true);
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(m_normalImage, image, kNormalTag);
    setContentSize(m_normalImage ? m_normalImage->getContentSize() : Size());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(m_selectedImage, image, kSelectedTag);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(m_disabledImage, image, kDisabledTag);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// While disabled, the selected image is not considered, even if the item is still marked selected;
// without a disabled image the normal one shows.
void MenuItemSprite::updateImagesVisibility() {
    Node* shown = m_normalImage;
    if (!m_enabled && m_disabledImage) {
        shown = m_disabledImage;
    } else if (m_enabled && m_selected && m_selectedImage) {
        shown = m_selectedImage;
    }
    // Compares nodes rather than slots: a node shared by two slots gets the same answer both
    // times, so a later slot cannot hide it again.
    for (Node* image : {m_normalImage, m_selectedImage, m_disabledImage}) {
        if (image) image->setVisible(image == shown);
    }
}

void MenuItemSprite::setOpacity(uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    for (Node* image : {m_normalImage, m_selectedImage, m_disabledImage}) {
        if (image) image->setOpacity(opacity);
    }
}

void MenuItemSprite::setColor(const Color3B& color) {
    MenuItem::setColor(color);
    for (Node* image : {m_normalImage, m_selectedImage, m_disabledImage}) {
        if (image) image->setColor(color);
    }
}

}  // namespace engine
