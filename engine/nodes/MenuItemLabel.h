#pragma once

#include <string>

#include "engine/nodes/MenuItem.h"
#include "engine/scene/Color.h"

namespace engine {

// A menu item shown by a label (a LabelTTF or LabelAtlas, or any node). While
// pressed it zooms to 1.2 times its scale; disabled, the label takes the
// disabled colour (grey).
class MenuItemLabel : public MenuItem {
public:
    static constexpr int kZoomActionTag = 0x4e41;

    static MenuItemLabel* create(Node* label);
    static MenuItemLabel* create(Node* label, Ref* target, SEL_MenuHandler selector);
    static MenuItemLabel* create(Node* label, const Callback& callback);

    bool initWithLabel(Node* label, Ref* target, SEL_MenuHandler selector);

    std::string getClassName() const override { return "MenuItemLabel"; }
    // The label's description.
    std::string describeExtra() const override;

    void setLabel(Node* label);
    Node* getLabel() const { return m_label; }
    // Text of a LabelTTF or LabelAtlas label; the item takes its new size.
    void setString(const std::string& text);
    std::string getString() const;

    void setDisabledColor(const Color3B& color) { m_disabledColor = color; }
    const Color3B& getDisabledColor() const { return m_disabledColor; }

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemLabel() = default;

    Node* m_label = nullptr;  // child of the item
    Color3B m_colorBackup;
    Color3B m_disabledColor = Color3B(126, 126, 126);
    float m_originalScale = 1.0f;
    bool m_zoomed = false;
};

}  // namespace engine
