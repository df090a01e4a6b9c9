#pragma once

#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// The two columns of hero icons on the left of the upgrade, training and
// re-roll screens: icons at x 86 and 174 from y 512 down in rows of 98, a
// "DaoJuKuang.png" frame behind each, the selection frame over the chosen
// one, and a vertical drag once there are more than eight heroes. The icons
// belong to the screen's hero cards; the list only places them on the screen.
class HeroColumnList {
public:
    static constexpr float kLeftX = 86.0f;
    static constexpr float kRightX = 174.0f;
    static constexpr float kTopY = 512.0f;
    static constexpr float kRowStep = 98.0f;
    // Dragging up stops once the last icon is above this y, down once the
    // first is below kTopY.
    static constexpr float kLowestY = 160.0f;
    static constexpr int kDragFrom = 9;  // heroes needed for a drag
    static constexpr int kIconZ = 4;
    static constexpr int kFrameZ = 3;
    static constexpr int kSelectionZ = 5;

    enum DragState { kNoDrag = 0, kDragUp = 2, kDragDown = 3 };

    // threshold: the step of one move that starts a drag.
    explicit HeroColumnList(float threshold);
    HeroColumnList(const HeroColumnList&) = delete;
    HeroColumnList& operator=(const HeroColumnList&) = delete;

    static engine::Point slot(int k);

    // Puts the selection frame on the screen, parked at the point.
    void attach(engine::Node* screen, const engine::Point& parked);
    // Takes every icon and frame off the screen; nothing is selected.
    void clear();
    // Places the next icon (may be null: its frame still stands there).
    void add(engine::Sprite* icon);
    int size() const { return static_cast<int>(m_icons.size()); }

    // Selects entry i (the frame goes onto its icon); false for no such entry.
    bool select(int i);
    int selected() const { return m_selected; }
    // The first entry whose icon holds the point, or -1.
    int indexAt(const engine::Point& point) const;

    // Touch tracking: began resets the drag state, moved drags.
    void began(const engine::Point& point);
    void moved(const engine::Point& point);
    int dragState() const { return m_dragState; }

    engine::Sprite* icon(int i) const;
    engine::Sprite* frame(int i) const;
    engine::Sprite* selectionFrame() const { return m_pSelection; }

private:
    void moveBy(float dy);
    void placeSelection();

    float m_threshold;
    engine::Node* m_pScreen = nullptr;
    engine::Sprite* m_pSelection = nullptr;
    std::vector<engine::Sprite*> m_icons;
    std::vector<engine::Sprite*> m_frames;
    int m_selected = -1;
    int m_dragState = kNoDrag;
    engine::Point m_previous;
};
