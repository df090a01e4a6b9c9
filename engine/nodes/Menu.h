#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/nodes/MenuItem.h"
#include "engine/scene/Layer.h"

namespace engine {

// A layer of menu items. It takes touches as a swallowing targeted delegate
// at its touch priority (-128 unless changed): a touch that begins on an item
// is claimed and selects it; moving re-selects the item under the finger;
// lifting activates the selected item; a cancel only unselects it. Only
// visible, enabled items that are children of the menu take touches, and only
// while the menu is enabled and it and all its ancestors are visible.
//
// Position: the menu sits at the origin (0, 0) of its parent, not in the
// middle of the window, so item positions are in the parent's space.
class Menu : public Layer {
public:
    static constexpr int kDefaultTouchPriority = -128;
    static constexpr float kDefaultPadding = 5.0f;

    static Menu* create();
    // Items up to the first null.
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item);
    // Menu::create(a, b, c); a trailing nullptr is allowed.
    template <typename... More>
    static Menu* create(MenuItem* first, More... more) {
        return createWithArray(std::vector<MenuItem*>{first, static_cast<MenuItem*>(more)...});
    }

    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    std::string getClassName() const override { return "Menu"; }

    bool ccTouchBegan(Touch* touch) override;
    void ccTouchMoved(Touch* touch) override;
    void ccTouchEnded(Touch* touch) override;
    void ccTouchCancelled(Touch* touch) override;
    void onExit() override;

    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    // Same as setTouchPriority.
    void setHandlerPriority(int priority) { setTouchPriority(priority); }
    // The item under a finger, while one is tracked.
    MenuItem* getSelectedItem() const { return m_selectedItem.get(); }

    // Items in a column (the first on top) or a row (the first on the left),
    // centred on the menu's origin, with the padding between them.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }
    void alignItemsHorizontallyWithPadding(float padding);

protected:
    Menu() = default;
    // Topmost visible, enabled item child under the touch.
    MenuItem* itemForTouch(Touch* touch);
    bool isShownWithAncestors() const;

    enum class State { Waiting, Tracking };
    State m_state = State::Waiting;
    RefPtr<MenuItem> m_selectedItem;
    bool m_enabled = true;
};

}  // namespace engine
