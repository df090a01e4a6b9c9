/*
 * Reads sectioned key files straight from disk, holding only an index of section names and offsets
 * in memory. The constructors build that index through scanSections, Go2Section picks an offset,
 * and each read seeks there and scans line by line for its key. The typed readers all go through
 * ReadString, and the array readers add splitting by readItems. Before a section is chosen, reads
 * start at the top of the file.
 */
#include "game/battle/stage/CReadIniFile.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "game/core/stores/TdFileUtil.h"

namespace {

// Backspace, tab, line feed, carriage return and space.
bool isTrimmed(char ch) { return ch == 8 || ch == 9 || ch == 10 || ch == 13 || ch == 32; }

std::string trim(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isTrimmed(text[begin])) ++begin;
    while (end > begin && isTrimmed(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Changes ASCII letters only, so bytes of multi-byte characters pass through untouched and the
// locale plays no part.
std::string upper(std::string text) {
    for (char& ch : text) {
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    }
    return text;
}

// Decimal with leading digits; out-of-range values are clamped.
int parseInt(const std::string& text) {
    // strtoll gives 0 for text without leading digits and stops at the first other character:
    // "12abc" is 12.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

CReadIniFile::CReadIniFile(const char* name, const char* separator) : m_separator(separator ? separator : "") {
    if (name && *name) openWorkingCopy(name);
    scanSections();
}

// m_ownsFile stays false here, so the destructor leaves the caller's file open unless CloseIniFile
// is called.
CReadIniFile::CReadIniFile(FILE* file, const char* separator) : m_file(file), m_separator(separator ? separator : "") {
    scanSections();
}

CReadIniFile::~CReadIniFile() {
    if (m_ownsFile) CloseIniFile();
}

void CReadIniFile::openWorkingCopy(const char* name) {
    // Copied from the assets once; the copy is used from then on.
    std::string path = TdFileUtil::localPath(name);
    TdFileUtil::getLocalFile(std::string(name), path);
    m_file = std::fopen(path.c_str(), "rb");
    if (!m_file) engine::log("err open file(r): %s", path.c_str());
    m_ownsFile = m_file != nullptr;
}

void CReadIniFile::scanSections() {
    m_sections.clear();
    m_sectionStart = 0;
    if (!m_file) return;
    std::rewind(m_file);
    char buffer[kLineSize];
    // A line longer than the buffer arrives in pieces, each handled as a line of its own.
    while (std::fgets(buffer, sizeof buffer, m_file)) {
        const std::string line = trim(buffer);
        if (line.size() < 2 || line.front() != '[' || line.back() != ']') continue;
        if (static_cast<int>(m_sections.size()) == kMaxSections) {
            // A 100th header: the file counts as having none.
            m_sections.clear();
            break;
        }
        std::string name = upper(line.substr(1, line.size() - 2));
        if (name.size() > kMaxSectionName) name.resize(kMaxSectionName);
        // The header has just been read, so ftell gives the start of the line below it, where key
        // searches begin.
        m_sections.push_back({std::ftell(m_file), name});
    }
    std::rewind(m_file);
}

int CReadIniFile::Go2Section(const char* name) {
    if (!name) return 0;
    std::string wanted = name;
    if (!wanted.empty() && wanted.front() == '[') wanted.erase(0, 1);
    if (!wanted.empty() && wanted.back() == ']') wanted.pop_back();
    wanted = upper(wanted);
    // Cut the same way as the stored names, so that overlong names can still match.
    if (wanted.size() > kMaxSectionName) wanted.resize(kMaxSectionName);
    // The first match wins when a section name occurs twice.
    for (const Section& section : m_sections) {
        if (section.name == wanted) {
            m_sectionStart = section.position;
            return 1;
        }
    }
    return 0;
}

int CReadIniFile::ReadString(const char* key, std::string& out) {
    if (!m_file || !key) return 0;
    const std::string wanted = upper(key);
    // Each read starts over at the section's first line, so keys may be asked for in any order.
    if (std::fseek(m_file, m_sectionStart, SEEK_SET) != 0) return 0;
    char buffer[kLineSize];
    bool lastHadBracket = false;
    for (;;) {
        // A line holding '[' is still checked for the key, but is the last one looked at. This
        // ends the search at the next section header.
        if (lastHadBracket) return 0;
        if (!std::fgets(buffer, sizeof buffer, m_file)) return 0;
        lastHadBracket = std::strchr(buffer, '[') != nullptr;
        const std::string line = trim(buffer);
        const size_t equals = line.find('=');
        if (upper(trim(line.substr(0, equals))) != wanted) continue;
        // A bare key without '=' ends the search as having no value, even if the key appears again
        // below.
        if (equals == std::string::npos) return 0;
        // The value stops at a second '=': "a = b = c" gives "b".
        const size_t next = line.find('=', equals + 1);
        const std::string value =
            trim(line.substr(equals + 1, next == std::string::npos ? std::string::npos : next - equals - 1));
        if (value.empty()) return 0;
        out = value;
        return 1;
    }
}

int CReadIniFile::ReadInt(const char* key, int* value) {
    std::string text;
    if (!value || !ReadString(key, text)) return 0;
    *value = parseInt(text);
    return 1;
}

int CReadIniFile::ReadFloat(const char* key, float* value) {
    std::string text;
    if (!value || !ReadString(key, text)) return 0;
    *value = std::strtof(text.c_str(), nullptr);
    return 1;
}

int CReadIniFile::ReadDouble(const char* key, double* value) {
    std::string text;
    if (!value || !ReadString(key, text)) return 0;
    *value = std::strtod(text.c_str(), nullptr);
    return 1;
}

bool CReadIniFile::readItems(const char* key, int n, std::vector<std::string>& items) {
    items.clear();
    std::string text;
    if (!ReadString(key, text)) return false;
    size_t pos = 0;
    // Items past n are ignored, and neighbouring separators count as one.
    while (static_cast<int>(items.size()) < n) {
        pos = text.find_first_not_of(m_separator, pos);
        if (pos == std::string::npos) break;
        const size_t end = text.find_first_of(m_separator, pos);
        items.push_back(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        if (end == std::string::npos) break;
        pos = end;
    }
    return true;
}

int CReadIniFile::ReadIntArray(const char* key, int* out, int n) {
    std::vector<std::string> items;
    if (!out || !readItems(key, n, items)) return 0;
    // Writes what was found even if too few: "5" with n = 2 sets out[0] to 5, leaves out[1] alone
    // and returns 0.
    for (size_t i = 0; i < items.size(); ++i) out[i] = parseInt(items[i]);
    return static_cast<int>(items.size()) >= n ? 1 : 0;
}

int CReadIniFile::ReadFloatArray(const char* key, float* out, int n) {
    std::vector<std::string> items;
    if (!out || !readItems(key, n, items)) return 0;
    for (size_t i = 0; i < items.size(); ++i) out[i] = std::strtof(items[i].c_str(), nullptr);
    return static_cast<int>(items.size()) >= n ? 1 : 0;
}

int CReadIniFile::ReadDoubleArray(const char* key, double* out, int n) {
    std::vector<std::string> items;
    if (!out || !readItems(key, n, items)) return 0;
    for (size_t i = 0; i < items.size(); ++i) out[i] = std::strtod(items[i].c_str(), nullptr);
    return static_cast<int>(items.size()) >= n ? 1 : 0;
}

const char* CReadIniFile::GetSectionNameByIndex(int i) const {
    if (i < 0 || i >= GetSectionCount()) return nullptr;
    // The pointer belongs to this reader and must not outlive it.
    return m_sections[static_cast<size_t>(i)].name.c_str();
}

void CReadIniFile::CloseIniFile() {
    if (m_file) std::fclose(m_file);
    // Nulling the pointer makes a second close harmless and later reads return 0; the section
    // index stays usable.
    m_file = nullptr;
    m_ownsFile = false;
}
