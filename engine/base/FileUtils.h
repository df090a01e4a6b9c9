#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Asset lookup through the resource root and its search paths, and the
// writable directory for the game's own files.
class FileUtils {
public:
    static FileUtils* getInstance();

    // Folder that holds the asset folders ("hd", "sd", ...).
    void setResourceRoot(const std::string& root);
    const std::string& getResourceRoot() const { return m_resourceRoot; }

    // Sub-folders of the root tried in order; the root itself comes last.
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }

    // Full path of an existing file: an absolute path as it is, otherwise the
    // first search path that has it. Empty when no search path has it.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;

    // Whole file by name (through the search paths) or by absolute path.
    bool getFileData(const std::string& filename, std::vector<uint8_t>& out) const;
    std::string getStringFromFile(const std::string& filename) const;

    // Ends with a slash. Created on first use.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    // Makes the folder and any missing parents; true when it exists after.
    static bool createDirectories(const std::string& path, unsigned int mode = 0700);

private:
    FileUtils();
    std::string m_resourceRoot;
    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
};

}  // namespace engine
