#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/nodes/MenuItem.h"

namespace engine {

// A menu item that shows one of its sub-items at a time: activating it moves
// to the next sub-item (wrapping round) and then calls the handler, which
// reads getSelectedIndex() for the new state.
class MenuItemToggle : public MenuItem {
public:
    static constexpr int kCurrentItemTag = 0x4e51;

    static MenuItemToggle* create();
    static MenuItemToggle* create(MenuItem* item);
    // Sub-items up to the first null.
    static MenuItemToggle* createWithTarget(Ref* target, SEL_MenuHandler selector, const std::vector<MenuItem*>& items);
    // createWithTarget(target, selector, a, b); a trailing nullptr is allowed.
    template <typename... More>
    static MenuItemToggle* createWithTarget(Ref* target, SEL_MenuHandler selector, MenuItem* first, More... more) {
        return createWithTarget(target, selector, std::vector<MenuItem*>{first, static_cast<MenuItem*>(more)...});
    }
    static MenuItemToggle* createWithCallback(const Callback& callback, const std::vector<MenuItem*>& items);

    bool initWithTarget(Ref* target, SEL_MenuHandler selector, const std::vector<MenuItem*>& items);

    std::string getClassName() const override { return "MenuItemToggle"; }
    // index=<i> and the shown sub-item's description.
    std::string describeExtra() const override;

    void addSubItem(MenuItem* item);
    const std::vector<RefPtr<MenuItem>>& getSubItems() const { return m_subItems; }
    unsigned int getSelectedIndex() const { return m_selectedIndex; }
    // Out of range: ignored (logged).
    void setSelectedIndex(unsigned int index);
    MenuItem* selectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;

protected:
    MenuItemToggle() = default;
    void showSelected();

    std::vector<RefPtr<MenuItem>> m_subItems;
    unsigned int m_selectedIndex = 0;
};

}  // namespace engine
