#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Reader of a section-and-key text file: "[section]" header lines and
// "key = value" lines. Section and key names are matched without regard to
// letter case; values keep their case.
class CReadIniFile {
public:
    static constexpr int kMaxSections = 99;
    static constexpr size_t kMaxSectionName = 199;
    static constexpr int kLineSize = 2048;

    // Opens the working copy of `name` in the writable directory, copying the
    // asset of that name there first when there is none yet (TdFileUtil).
    CReadIniFile(const char* name, const char* separator);
    // Reads an already open file; CloseIniFile closes it.
    explicit CReadIniFile(FILE* file, const char* separator = ";");
    ~CReadIniFile();

    CReadIniFile(const CReadIniFile&) = delete;
    CReadIniFile& operator=(const CReadIniFile&) = delete;

    // With or without its brackets. 1, or 0 when there is no such section
    // (the current section stays).
    int Go2Section(const char* name);

    // 1 and the value in `out`, or 0 when the key is missing or has no value.
    int ReadString(const char* key, std::string& out);
    // The targets are left unchanged when the key is missing.
    int ReadInt(const char* key, int* value);
    int ReadFloat(const char* key, float* value);
    int ReadDouble(const char* key, double* value);
    // Splits the value at any character of the separator and parses exactly n
    // items; 0 when fewer are present (the items before stay written).
    int ReadIntArray(const char* key, int* out, int n);
    int ReadFloatArray(const char* key, float* out, int n);
    int ReadDoubleArray(const char* key, double* out, int n);

    int GetSectionCount() const { return static_cast<int>(m_sections.size()); }
    // Upper-cased name, or null when i is out of range.
    const char* GetSectionNameByIndex(int i) const;

    void CloseIniFile();

    bool isOpen() const { return m_file != nullptr; }

private:
    struct Section {
        long position;
        std::string name;
    };

    void openWorkingCopy(const char* name);
    void scanSections();
    // Value split at the separator, at most n items.
    bool readItems(const char* key, int n, std::vector<std::string>& items);

    FILE* m_file = nullptr;
    bool m_ownsFile = false;
    long m_sectionStart = 0;
    std::string m_separator;
    std::vector<Section> m_sections;
};
