#pragma once

#include <climits>

#include "engine/scene/Node.h"

namespace engine {

// One row (or column) of a TableView. The table gives it its index while it
// shows it; a cell taken out of sight is reset (no index) and kept for reuse
// (TableView::dequeueCell).
class TableViewCell : public Node {
public:
    static constexpr unsigned int kInvalidIndex = UINT_MAX;

    static TableViewCell* create();

    std::string getClassName() const override { return "TableViewCell"; }
    std::string describeExtra() const override;

    unsigned int getIdx() const { return m_idx; }
    void setIdx(unsigned int idx) { m_idx = idx; }
    // Forgets the index.
    virtual void reset() { m_idx = kInvalidIndex; }

protected:
    TableViewCell() = default;

private:
    unsigned int m_idx = kInvalidIndex;
};

}  // namespace engine
