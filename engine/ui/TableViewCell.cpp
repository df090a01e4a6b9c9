/*
 * Creates autoreleased table cells and describes each by its index, or as "index none" while it
 * has not been given one.
 */
#include "engine/ui/TableViewCell.h"

namespace engine {

TableViewCell* TableViewCell::create() {
    TableViewCell* cell = new TableViewCell();
    if (cell->init()) {
        cell->autorelease();
        return cell;
    }
    delete cell;
    return nullptr;
}

std::string TableViewCell::describeExtra() const {
    if (m_idx == kInvalidIndex) return "index none";
    return "index " + std::to_string(m_idx);
}

}  // namespace engine
