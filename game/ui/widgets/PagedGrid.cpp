/*
 * Computes rest points and page turns for a paged grid. A screen asks turnFor() at the end of a
 * drag, gives the answer to apply(), then sends its nodes to home().
 */
#include "game/ui/widgets/PagedGrid.h"

#include "engine/actions/MoveTo.h"
#include "engine/scene/Node.h"

int PagedGrid::pageOf(int k) const { return k < 0 || perPage() <= 0 ? 0 : k / perPage(); }

engine::Point PagedGrid::home(int k, int shown) const {
    if (k < 0 || perPage() <= 0) return m_layout.first;
    // With 4 columns and 2 rows, card 9 is on page 1, column 1, row 0; while page 0 is shown it
    // rests one pageWidth further right.
    const int p = k / perPage();
    const int inPage = k % perPage();
    const int c = inPage % m_layout.columns;
    const int r = inPage / m_layout.columns;
    return engine::Point(m_layout.first.x + m_layout.columnStep * static_cast<float>(c) +
                             m_layout.pageWidth * static_cast<float>(p - shown),
                         m_layout.first.y - m_layout.rowStep * static_cast<float>(r));
}

PagedGrid::Turn PagedGrid::turnFor(float dragSum) const {
    if (dragSum < -m_layout.threshold && m_page < m_layout.pages - 1) return kNextPage;
    if (dragSum > m_layout.threshold && m_page > 0) return kPreviousPage;
    return kSnapBack;
}

float PagedGrid::apply(Turn turn) {
    // The enum values are the page steps, so a next page adds 1 and shifts the homes left by
    // pageWidth.
    m_page += static_cast<int>(turn);
    return -m_layout.pageWidth * static_cast<float>(turn);
}

void PagedGrid::moveHome(engine::Node* node, const engine::Point& home, float duration) {
    if (!node) return;
    node->stopAllActions();
    node->runAction(engine::MoveTo::create(duration, home));
}

void PagedGrid::moveBy(engine::Node* node, float dx, float dy) {
    if (node) node->setPosition(node->getPosition() + engine::Point(dx, dy));
}
