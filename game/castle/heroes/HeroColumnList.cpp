/*
 * Places hero icons in two columns and scrolls them by touch. Icons and frames sit in two parallel
 * vectors, so one index means the same hero in both; an icon may be null but a frame never is,
 * which is why positions fall back on the frames. attach has to come before add, or the sprites
 * get no parent.
 */
#include "game/castle/heroes/HeroColumnList.h"

#include "engine/nodes/Sprite.h"
#include "game/items/model/ItemArt.h"

using namespace engine;

HeroColumnList::HeroColumnList(float threshold) : m_threshold(threshold) {}

Point HeroColumnList::slot(int k) {
    // Even entries go left, odd ones right, and the integer division gives the row: k = 5 lands at
    // x 174, y 512 - 2 * 98 = 316.
    return Point(k % 2 == 0 ? kLeftX : kRightX, kTopY - static_cast<float>(k / 2) * kRowStep);
}

void HeroColumnList::attach(Node* screen, const Point& parked) {
    m_pScreen = screen;
    m_pSelection = itemart::sprite("DaoJuKuang_click.png");
    if (!m_pSelection) m_pSelection = Sprite::create();
    m_pSelection->setPosition(parked);
    screen->addChild(m_pSelection, kSelectionZ);
}

void HeroColumnList::clear() {
    for (Sprite* icon : m_icons)
        if (icon) icon->removeFromParentAndCleanup(true);
    for (Sprite* frame : m_frames) frame->removeFromParentAndCleanup(true);
    m_icons.clear();
    m_frames.clear();
    // The selection sprite stays on the screen where it was; only the index is forgotten.
    m_selected = -1;
}

void HeroColumnList::add(Sprite* icon) {
    // Read before the push, size() is the index of the new entry.
    const Point at = slot(size());
    if (icon && m_pScreen) {
        icon->setPosition(at);
        m_pScreen->addChild(icon, kIconZ);
    }
    Sprite* frame = itemart::sprite("DaoJuKuang.png");
    if (!frame) frame = Sprite::create();
    frame->setPosition(at);
    if (m_pScreen) m_pScreen->addChild(frame, kFrameZ);
    m_icons.push_back(icon);
    m_frames.push_back(frame);
}

bool HeroColumnList::select(int i) {
    if (i < 0 || i >= size()) return false;
    m_selected = i;
    placeSelection();
    return true;
}

int HeroColumnList::indexAt(const Point& point) const {
    for (int i = 0; i < size(); ++i) {
        const Sprite* icon = m_icons[static_cast<size_t>(i)];
        if (icon && icon->boundingBox().containsPoint(point)) return i;
    }
    return -1;
}

void HeroColumnList::began(const Point& point) {
    m_previous = point;
    m_dragState = kNoDrag;
}

void HeroColumnList::moved(const Point& point) {
    const float dy = point.y - m_previous.y;
    // Updated before the early returns, so a blocked move does not add its distance to the next
    // one.
    m_previous = point;
    if (size() < kDragFrom) return;
    if (dy > m_threshold) m_dragState = kDragUp;
    if (dy < -m_threshold) m_dragState = kDragDown;
    const Sprite* first = m_icons.front();
    const Sprite* last = m_icons.back();
    const float firstY = first ? first->getPositionY() : m_frames.front()->getPositionY();
    const float lastY = last ? last->getPositionY() : m_frames.back()->getPositionY();
    // With nine heroes the last icon starts at 120, so the list can go up until that icon passes
    // 160. The test looks at the position before this step.
    if (m_dragState == kDragUp && lastY > kLowestY) return;
    if (m_dragState == kDragDown && firstY < kTopY) return;
    moveBy(dy);
}

void HeroColumnList::moveBy(float dy) {
    for (size_t i = 0; i < m_icons.size(); ++i) {
        if (m_icons[i]) m_icons[i]->setPosition(m_icons[i]->getPosition() + Point(0, dy));
        m_frames[i]->setPosition(m_frames[i]->getPosition() + Point(0, dy));
    }
    placeSelection();
}

void HeroColumnList::placeSelection() {
    if (!m_pSelection || m_selected < 0 || m_selected >= size()) return;
    // Uses the frame, since the icon of this entry may be null.
    m_pSelection->setPosition(m_frames[static_cast<size_t>(m_selected)]->getPosition());
}

Sprite* HeroColumnList::icon(int i) const { return i >= 0 && i < size() ? m_icons[static_cast<size_t>(i)] : nullptr; }

Sprite* HeroColumnList::frame(int i) const { return i >= 0 && i < size() ? m_frames[static_cast<size_t>(i)] : nullptr; }
