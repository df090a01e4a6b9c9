#pragma once

#include <string>
#include <vector>

// Rows of fields read from a comma-separated text file.
class CSVParse {
public:
    explicit CSVParse(const std::string& separator = ",");

    // Reads the file (through the asset search paths, or an absolute path) and
    // keeps its rows, one per line. False when it cannot be read.
    bool openFile(const std::string& path);

    // "" when the row or column is not there.
    const std::string& getData(int row, int col) const;
    // First row whose field `col` equals text, -1 when none.
    int findColsData(int col, const std::string& text) const;
    // First column of `row` whose field equals text, -1 when none.
    int findRowData(int row, const std::string& text) const;

    int getRows() const { return static_cast<int>(m_rows.size()); }
    // Largest field count of any row.
    int getCols() const { return m_cols; }

    // Fields of one line.
    std::vector<std::string> split(const std::string& line) const;

private:
    std::string m_separator;
    std::vector<std::vector<std::string>> m_rows;
    int m_cols = 0;
};
