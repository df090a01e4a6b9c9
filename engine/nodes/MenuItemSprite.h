#pragma once

#include <string>

#include "engine/nodes/MenuItem.h"

namespace engine {

// A menu item shown by up to three images (usually sprites): normal,
// selected (while pressed) and disabled. A missing selected or disabled
// image leaves the normal one showing. The item's size is the normal image's.
// The images are children of the item; opacity and colour pass to them.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Ref* target, SEL_MenuHandler selector);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Ref* target, SEL_MenuHandler selector);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, const Callback& callback);

    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target, SEL_MenuHandler selector);

    std::string getClassName() const override { return "MenuItemSprite"; }
    // The normal image's description.
    std::string describeExtra() const override;

    void setNormalImage(Node* image);
    Node* getNormalImage() const { return m_normalImage; }
    void setSelectedImage(Node* image);
    Node* getSelectedImage() const { return m_selectedImage; }
    void setDisabledImage(Node* image);
    Node* getDisabledImage() const { return m_disabledImage; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;

protected:
    MenuItemSprite() = default;
    void replaceImage(Node*& slot, Node* image, int tag);
    bool usedElsewhere(const Node* image, const Node* const* slot) const;
    void updateImagesVisibility();

    // Children of the item, so held by it.
    Node* m_normalImage = nullptr;
    Node* m_selectedImage = nullptr;
    Node* m_disabledImage = nullptr;
};

}  // namespace engine
