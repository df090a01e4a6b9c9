/*
 * Keeps a list of menu items and has just the one at the current index attached as a child, found
 * again by its tag. Changing the index detaches the old child, attaches the new one and takes over
 * its size. Presses go to the current sub-item, while enabling, opacity and colour go to the whole
 * list, so hidden items match when their turn comes.
 */
#include "engine/nodes/MenuItemToggle.h"

#include <string>

#include "engine/base/Log.h"

namespace engine {

MenuItemToggle* MenuItemToggle::create() { return createWithTarget(nullptr, nullptr, std::vector<MenuItem*>()); }

MenuItemToggle* MenuItemToggle::create(MenuItem* item) {
    return createWithTarget(nullptr, nullptr, std::vector<MenuItem*>{item});
}

MenuItemToggle* MenuItemToggle::createWithTarget(Ref* target, SEL_MenuHandler selector,
                                                 const std::vector<MenuItem*>& items) {
    MenuItemToggle* toggle = new MenuItemToggle();
    if (!toggle->initWithTarget(target, selector, items)) {
        delete toggle;
        return nullptr;
    }
    toggle->autorelease();
    return toggle;
}

MenuItemToggle* MenuItemToggle::createWithCallback(const Callback& callback, const std::vector<MenuItem*>& items) {
    MenuItemToggle* toggle = createWithTarget(nullptr, nullptr, items);
    if (toggle) toggle->setCallback(callback);
    return toggle;
}

bool MenuItemToggle::initWithTarget(Ref* target, SEL_MenuHandler selector, const std::vector<MenuItem*>& items) {
    if (!MenuItem::initWithTarget(target, selector)) return false;
    m_subItems.clear();
    for (MenuItem* item : items) {
        // Stops at the first null rather than skipping it: {a, null, b} gives a toggle with a
        // alone.
        if (!item) break;
        m_subItems.emplace_back(item);
    }
    m_selectedIndex = 0;
    // Called directly because setSelectedIndex would log an error for an empty list.
    showSelected();
    return true;
}

std::string MenuItemToggle::describeExtra() const {
    std::string text = "index=" + std::to_string(m_selectedIndex);
    if (MenuItem* item = selectedItem()) {
        const std::string inner = item->describeExtra();
        if (!inner.empty()) text += " " + inner;
    }
    return text;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) return;
    m_subItems.emplace_back(item);
    // The index is still 0 while the list is empty, so the first item added becomes the current
    // one and must be attached now.
    if (m_subItems.size() == 1) showSelected();
}

void MenuItemToggle::setSelectedIndex(unsigned int index) {
    if (index >= m_subItems.size()) {
        log("MenuItemToggle: no sub-item %u", index);
        return;
    }
    // The tag check lets the same index attach the item again if it is no longer a child.
    if (index == m_selectedIndex && getChildByTag(kCurrentItemTag)) return;
    m_selectedIndex = index;
    showSelected();
}

MenuItem* MenuItemToggle::selectedItem() const {
    return m_selectedIndex < m_subItems.size() ? m_subItems[m_selectedIndex].get() : nullptr;
}

void MenuItemToggle::showSelected() {
    // Detached without cleanup, as the item may be shown again; m_subItems keeps it alive
    // meanwhile.
    if (Node* current = getChildByTag(kCurrentItemTag)) removeChild(current, false);
    MenuItem* item = selectedItem();
    if (!item) {
        setContentSize(Size());
        return;
    }
    if (item->getParent()) item->removeFromParentAndCleanup(false);
    addChild(item, 0, kCurrentItemTag);
    const Size size = item->getContentSize();
    setContentSize(size);
    item->setPosition(Point(size.width / 2.0f, size.height / 2.0f));
}

void MenuItemToggle::activate() {
    if (!m_enabled) return;
    // Moves on before the base class calls the handler, so the handler sees the new index. With
    // three items, index 2 gives (2 + 1) % 3 = 0. The empty check avoids a modulo by zero.
    if (!m_subItems.empty()) setSelectedIndex((m_selectedIndex + 1) % static_cast<unsigned int>(m_subItems.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = selectedItem()) item->selected();
}

// Reaches the item current at the time of the call, so it must run before activate() to reach the
// one that was pressed.
void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = selectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    for (auto& item : m_subItems) item->setEnabled(enabled);
}

void MenuItemToggle::setOpacity(uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    for (auto& item : m_subItems) item->setOpacity(opacity);
}

void MenuItemToggle::setColor(const Color3B& color) {
    MenuItem::setColor(color);
    for (auto& item : m_subItems) item->setColor(color);
}

}  // namespace engine
