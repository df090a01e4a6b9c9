#pragma once

#include <string>
#include <vector>

// The rows of a query, every value as text (NULL as ""). A row or column that
// is not there reads as "" and as 0, never out of range.
class SqlRows {
public:
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    int columnCount() const { return static_cast<int>(m_columns.size()); }
    bool empty() const { return m_rows.empty(); }

    const std::string& columnName(int col) const;
    // -1 when no column has that name.
    int columnIndex(const std::string& name) const;

    const std::string& text(int row, int col) const;
    const std::string& text(int row, const std::string& column) const;
    // Leading decimal number of the text (as atoi reads it), clamped to int; 0 when none.
    int intValue(int row, int col) const;
    int intValue(int row, const std::string& column) const;

    void clear();
    void setColumns(std::vector<std::string> names);
    void addRow(std::vector<std::string> values);

private:
    std::vector<std::string> m_columns;
    std::vector<std::vector<std::string>> m_rows;
};
