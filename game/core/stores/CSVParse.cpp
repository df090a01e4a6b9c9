/*
 * Reads a separated text file into rows of string fields and looks cells up by position or by
 * exact text. openFile cuts the text into lines, split turns each line into fields, and the
 * lookups then work on the stored rows. Rows may differ in length, so lookups check the column
 * against the row itself. Indexes count from 0.
 */
#include "game/core/stores/CSVParse.h"

#include <cstdint>
#include <utility>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace {
const std::string kEmpty;
}

// An empty separator would match everywhere without moving split forward, so its loop would never
// end; a comma replaces it.
CSVParse::CSVParse(const std::string& separator) : m_separator(separator.empty() ? "," : separator) {}

bool CSVParse::openFile(const std::string& path) {
    // Cleared before reading, so a failed open leaves no rows from an earlier file.
    m_rows.clear();
    m_cols = 0;
    std::vector<uint8_t> data;
    if (!engine::FileUtils::getInstance()->getFileData(path, data)) {
        engine::log("err get data from file: %s", path.c_str());
        return false;
    }
    const std::string text(data.begin(), data.end());

    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        const size_t cr = line.find('\r');
        // Drops the CR of a CRLF ending, so the last field compares equal to plain text.
        if (cr != std::string::npos) line.erase(cr);
        engine::log("%s", line.c_str());

        std::vector<std::string> fields = split(line);
        if (static_cast<int>(fields.size()) > m_cols) m_cols = static_cast<int>(fields.size());
        // A blank line is stored as a row without fields, which keeps row indexes in step with the
        // file's lines.
        m_rows.push_back(std::move(fields));
        start = end + 1;
    }

    for (const std::vector<std::string>& row : m_rows) {
        for (const std::string& field : row) engine::log("%s", field.c_str());
    }
    return true;
}

std::vector<std::string> CSVParse::split(const std::string& line) const {
    std::vector<std::string> fields;
    // Without this, a blank line would yield one empty field.
    if (line.empty()) return fields;
    const size_t sepLen = m_separator.size();
    size_t pos = 0;
    while (true) {
        std::string field;
        if (pos < line.size() && line[pos] == '"') {
            // Quoted: up to the closing quote, "" standing for one quote.
            ++pos;
            while (pos < line.size()) {
                if (line[pos] == '"') {
                    if (pos + 1 < line.size() && line[pos + 1] == '"') {
                        field.push_back('"');
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                field.push_back(line[pos++]);
            }
        }
        // Plain text, or what follows a closing quote, up to the separator.
        const size_t sep = line.find(m_separator, pos);
        // The search starts after the closing quote, so separators inside quotes don't split:
        // "a,b",c gives a,b and c. A trailing separator adds an empty last field.
        const size_t stop = sep == std::string::npos ? line.size() : sep;
        if (stop > pos) field.append(line, pos, stop - pos);
        fields.push_back(std::move(field));
        if (sep == std::string::npos) break;
        pos = sep + sepLen;
    }
    return fields;
}

const std::string& CSVParse::getData(int row, int col) const {
    if (row < 0 || row >= getRows()) return kEmpty;
    const std::vector<std::string>& fields = m_rows[static_cast<size_t>(row)];
    if (col < 0 || static_cast<size_t>(col) >= fields.size()) return kEmpty;
    return fields[static_cast<size_t>(col)];
}

int CSVParse::findColsData(int col, const std::string& text) const {
    if (col < 0) return -1;
    for (int row = 0; row < getRows(); ++row) {
        const std::vector<std::string>& fields = m_rows[static_cast<size_t>(row)];
        // Rows too short for the column are skipped, so searching for empty text finds only cells
        // that exist.
        if (static_cast<size_t>(col) >= fields.size()) continue;
        engine::log("s=%s", fields[static_cast<size_t>(col)].c_str());
        if (fields[static_cast<size_t>(col)] == text) return row;
    }
    return -1;
}

int CSVParse::findRowData(int row, const std::string& text) const {
    if (row < 0 || row >= getRows()) return -1;
    const std::vector<std::string>& fields = m_rows[static_cast<size_t>(row)];
    for (size_t col = 0; col < fields.size(); ++col) {
        engine::log("s=%s", fields[col].c_str());
        if (fields[col] == text) return static_cast<int>(col);
    }
    return -1;
}
