/*
 * Makes a menu item out of a label node, which becomes its child and gives it its size. Selecting
 * zooms the whole item up, unselecting shrinks it back, and activating snaps it to its original
 * scale before the handler runs. Both zoom actions carry one tag, so a new one replaces the one in
 * progress. Disabling swaps the label's colour and enabling restores the saved one.
 */
#include "engine/nodes/MenuItemLabel.h"

#include "engine/actions/ScaleTo.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LabelTTF.h"

namespace engine {

namespace {

constexpr float kZoomFactor = 1.2f;
constexpr float kZoomSeconds = 0.1f;

}  // namespace

MenuItemLabel* MenuItemLabel::create(Node* label) { return create(label, nullptr, nullptr); }

MenuItemLabel* MenuItemLabel::create(Node* label, Ref* target, SEL_MenuHandler selector) {
    MenuItemLabel* item = new MenuItemLabel();
    if (!item->initWithLabel(label, target, selector)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

MenuItemLabel* MenuItemLabel::create(Node* label, const Callback& callback) {
    MenuItemLabel* item = create(label, nullptr, nullptr);
    if (item) item->setCallback(callback);
    return item;
}

bool MenuItemLabel::initWithLabel(Node* label, Ref* target, SEL_MenuHandler selector) {
    if (!initWithTarget(target, selector)) return false;
    m_originalScale = 1.0f;
    m_zoomed = false;
    setLabel(label);
    return true;
}

std::string MenuItemLabel::describeExtra() const { return m_label ? m_label->describeExtra() : std::string(); }

void MenuItemLabel::setLabel(Node* label) {
    if (label == m_label) return;
    // A label that already has a parent is refused, and the current label stays in place.
    if (label && label->getParent()) return;
    if (m_label) removeChild(m_label, true);
    m_label = label;
    if (m_label) {
        addChild(m_label);
        // With its anchor and position at zero the label fills the item's rectangle exactly, so
        // the touch area matches the text.
        m_label->setAnchorPoint(Point(0.0f, 0.0f));
        m_label->setPosition(Point(0.0f, 0.0f));
        m_colorBackup = m_label->getColor();
        setContentSize(m_label->getContentSize());
    } else {
        setContentSize(Size());
    }
}

void MenuItemLabel::setString(const std::string& text) {
    if (auto* ttf = dynamic_cast<LabelTTF*>(m_label)) {
        ttf->setString(text);
    } else if (auto* atlas = dynamic_cast<LabelAtlas*>(m_label)) {
        atlas->setString(text);
    } else {
        // Other kinds of node have no text to set, so the item is left unchanged.
        return;
    }
    // The label resized itself for the new text; copying its size keeps the touch area in step.
    setContentSize(m_label->getContentSize());
}

std::string MenuItemLabel::getString() const {
    if (auto* ttf = dynamic_cast<LabelTTF*>(m_label)) return ttf->getString();
    if (auto* atlas = dynamic_cast<LabelAtlas*>(m_label)) return atlas->getString();
    return std::string();
}

void MenuItemLabel::activate() {
    if (!m_enabled) return;
    // Menu calls unselected() just before this, so a shrink is usually under way; it is stopped
    // and the scale set at once, so the handler sees the item at its normal size.
    stopActionByTag(kZoomActionTag);
    if (m_zoomed) setScale(m_originalScale);
    m_zoomed = false;
    MenuItem::activate();
}

void MenuItemLabel::selected() {
    if (!m_enabled) return;
    MenuItem::selected();
    stopActionByTag(kZoomActionTag);
    // The scale is saved only when not yet zoomed. An item at scale 2 grows to 2.4; if it is
    // selected again at 2.2 while shrinking, the base remains 2 instead of creeping up.
    if (!m_zoomed) m_originalScale = getScaleX();
    m_zoomed = true;
    Action* zoom = ScaleTo::create(kZoomSeconds, m_originalScale * kZoomFactor);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

void MenuItemLabel::unselected() {
    if (!m_enabled) return;
    MenuItem::unselected();
    stopActionByTag(kZoomActionTag);
    // m_zoomed stays set while shrinking, because the scale on the way back is not the original
    // one and must not be saved as such.
    Action* back = ScaleTo::create(kZoomSeconds, m_originalScale);
    back->setTag(kZoomActionTag);
    runAction(back);
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Acts on real changes only: disabling twice would otherwise save the disabled colour as the
    // one to restore.
    if (m_enabled != enabled && m_label) {
        if (enabled) {
            m_label->setColor(m_colorBackup);
        } else {
            m_colorBackup = m_label->getColor();
            m_label->setColor(m_disabledColor);
        }
    }
    // Comes last because the comparison above needs the old flag.
    MenuItem::setEnabled(enabled);
}

}  // namespace engine
