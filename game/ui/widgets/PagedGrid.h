#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

// The cells of a grid turned page by page by a sideways drag: where card k
// rests while a page is shown, and what the end of a drag does. The cards
// themselves belong to the screen; it hands their nodes and home points in.
class PagedGrid {
public:
    struct Layout {
        engine::Point first;  // card 0 on page 0
        float columnStep = 0;
        float rowStep = 0;  // downwards
        int columns = 1;
        int rows = 1;
        float pageWidth = 0;
        int pages = 1;           // pages that can be shown
        float threshold = 20;    // a drag beyond this turns the page
        float duration = 0.25f;  // page turn and snap back
    };
    enum Turn { kSnapBack = 0, kNextPage = 1, kPreviousPage = -1 };

    PagedGrid() = default;
    explicit PagedGrid(const Layout& layout) : m_layout(layout) {}

    const Layout& layout() const { return m_layout; }
    int perPage() const { return m_layout.columns * m_layout.rows; }
    int page() const { return m_page; }
    void setPage(int page) { m_page = page; }

    int pageOf(int k) const;
    // Card k's rest point while page `shown` is on screen.
    engine::Point home(int k, int shown) const;
    // The same for the current page.
    engine::Point home(int k) const { return home(k, m_page); }

    // What a drag that summed to dragSum does: beyond the threshold to the
    // left the next page (when there is one), to the right the previous one,
    // otherwise back. Exactly the threshold snaps back.
    Turn turnFor(float dragSum) const;
    // Applies a turn to the current page; the x every home point moves by.
    float apply(Turn turn);

    // Moves the node to its home in the layout's duration (stopping what it
    // was doing); null nodes are skipped.
    static void moveHome(engine::Node* node, const engine::Point& home, float duration);
    static void moveBy(engine::Node* node, float dx, float dy = 0);

private:
    Layout m_layout;
    int m_page = 0;
};
