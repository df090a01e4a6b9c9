/*
 * Tracks one touch at a time over a set of menu items and fires the item the finger lifts from.
 * ccTouchBegan() moves the state from Waiting to Tracking and selects an item, ccTouchMoved()
 * passes the selection on, and ending, cancelling or leaving the scene returns to Waiting.
 * m_selectedItem holds a reference to the current item and may be null while tracking, when the
 * finger is between items. The align methods lay out all children around the menu's origin.
 */
#include "engine/nodes/Menu.h"

#include "engine/director/Touch.h"

namespace engine {

Menu* Menu::create() { return createWithArray(std::vector<MenuItem*>()); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Menu* menu = new Menu();
    if (!menu->initWithArray(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

Menu* Menu::createWithItem(MenuItem* item) { return createWithArray(std::vector<MenuItem*>{item}); }

bool Menu::init() { return initWithArray(std::vector<MenuItem*>()); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setTouchPriority(kDefaultTouchPriority);
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    m_enabled = true;
    m_state = State::Waiting;
    setPosition(Point(0.0f, 0.0f));
    int z = 0;
    for (MenuItem* item : items) {
        // Stops at the first null instead of skipping it, so a null works as a list terminator and
        // items after it are not added.
        if (!item) break;
        // Rising z values keep the order of the list, so where items overlap a later one is hit
        // first.
        addChild(item, z++);
    }
    return true;
}

bool Menu::isShownWithAncestors() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

MenuItem* Menu::itemForTouch(Touch* touch) {
    // The reverse walk below relies on sorted children: the last one is on top and must get the
    // touch first.
    sortAllChildren();
    const std::vector<Node*>& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        MenuItem* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // Testing in the item's own space, against a rectangle from its origin to its content
        // size, lets the conversion account for the item's transform.
        const Point local = item->convertTouchToNodeSpace(touch);
        if (Rect(Point(), item->getContentSize()).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::ccTouchBegan(Touch* touch) {
    // A touch arriving while another is tracked is refused, so m_selectedItem belongs to a single
    // finger.
    if (m_state != State::Waiting || !m_enabled || !isShownWithAncestors()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    m_selectedItem = item;
    m_state = State::Tracking;
    item->selected();
    return true;
}

void Menu::ccTouchMoved(Touch* touch) {
    if (m_state != State::Tracking) return;
    MenuItem* item = itemForTouch(touch);
    // Both may be null here; leaving early also avoids restarting the selection effect on each
    // small move over the same item.
    if (item == m_selectedItem.get()) return;
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem = item;
    if (m_selectedItem) m_selectedItem->selected();
}

void Menu::ccTouchEnded(Touch* /*touch*/) {
    if (m_state != State::Tracking) return;
    // The handler may remove the menu or the item.
    RefPtr<Menu> self(this);
    RefPtr<MenuItem> item = m_selectedItem;
    // The menu is back in Waiting before the handler runs, so a handler that removes the menu or
    // starts something new finds no half-finished touch.
    m_selectedItem = nullptr;
    m_state = State::Waiting;
    if (item) {
        item->unselected();
        item->activate();
    }
}

void Menu::ccTouchCancelled(Touch* /*touch*/) {
    if (m_state != State::Tracking) return;
    RefPtr<MenuItem> item = m_selectedItem;
    m_selectedItem = nullptr;
    m_state = State::Waiting;
    if (item) item->unselected();
}

void Menu::onExit() {
    // Leaving the scene in mid-touch must reset the state, or ccTouchBegan() would refuse touches
    // after the menu is entered again.
    if (m_state == State::Tracking) {
        if (m_selectedItem) m_selectedItem->unselected();
        m_selectedItem = nullptr;
        m_state = State::Waiting;
    }
    Layer::onExit();
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Forgetting a removed item keeps a later lift from activating it. The state stays Tracking,
    // so the finger can still move on to another item.
    if (child && child == m_selectedItem.get()) m_selectedItem = nullptr;
    Layer::removeChild(child, cleanup);
}

void Menu::removeAllChildrenWithCleanup(bool cleanup) {
    m_selectedItem = nullptr;
    Layer::removeAllChildrenWithCleanup(cleanup);
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    sortAllChildren();
    // Starting at -padding cancels the one padding too many that the loop adds. Two items 40 high
    // with padding 5 give 85, so y starts at 42.5 and the centres land at 22.5 and -22.5.
    float height = -padding;
    for (Node* child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2.0f;
    for (Node* child : getChildren()) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(Point(0.0f, y - h / 2.0f));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    sortAllChildren();
    float width = -padding;
    for (Node* child : getChildren()) width += child->getContentSize().width * child->getScaleX() + padding;
    // Items 30 and 50 wide with padding 10 total 90, so x starts at -45 and the centres land at
    // -30 and 20. Placing by centre relies on the middle anchor that MenuItem sets.
    float x = -width / 2.0f;
    for (Node* child : getChildren()) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Point(x + w / 2.0f, 0.0f));
        x += w + padding;
    }
}

}  // namespace engine
