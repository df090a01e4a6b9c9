/*
 * Stores a query result as text and answers lookups by row and column. Lookups by name go through
 * columnIndex, whose -1 fails the range check in text, so an unknown column reads like a missing
 * one. setColumns has to come before addRow, because the column count fixes the width of the
 * stored row.
 */
#include "game/core/stores/SqlRows.h"

#include <climits>
#include <cstdlib>
#include <utility>

namespace {
// Lookups return references, so the value for a missing cell needs static storage.
const std::string kEmpty;
}

const std::string& SqlRows::columnName(int col) const {
    if (col < 0 || col >= columnCount()) return kEmpty;
    return m_columns[static_cast<size_t>(col)];
}

int SqlRows::columnIndex(const std::string& name) const {
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i] == name) return static_cast<int>(i);
    }
    return -1;
}

const std::string& SqlRows::text(int row, int col) const {
    if (row < 0 || row >= rowCount()) return kEmpty;
    const std::vector<std::string>& values = m_rows[static_cast<size_t>(row)];
    if (col < 0 || static_cast<size_t>(col) >= values.size()) return kEmpty;
    return values[static_cast<size_t>(col)];
}

const std::string& SqlRows::text(int row, const std::string& column) const { return text(row, columnIndex(column)); }

int SqlRows::intValue(int row, int col) const {
    const std::string& value = text(row, col);
    if (value.empty()) return 0;
    // Parsing stops at the first non-digit: "12abc" gives 12, "abc" gives 0, and "3000000000" is
    // cut to INT_MAX below.
    const long long n = std::strtoll(value.c_str(), nullptr, 10);
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return static_cast<int>(n);
}

int SqlRows::intValue(int row, const std::string& column) const { return intValue(row, columnIndex(column)); }

void SqlRows::clear() {
    m_columns.clear();
    m_rows.clear();
}

void SqlRows::setColumns(std::vector<std::string> names) { m_columns = std::move(names); }

void SqlRows::addRow(std::vector<std::string> values) {
    // Short rows are padded with "" and long ones cut to the column count.
    values.resize(m_columns.size());
    m_rows.push_back(std::move(values));
}
