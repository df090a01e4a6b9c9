/*
 * Resolves asset names to existing regular files, reads them whole and supplies a writable folder.
 * The existence test and the loaders share fullPathForFilename, so they agree on which file a name
 * means. Non-empty folder settings are stored with a trailing slash, which lets paths be joined by
 * plain concatenation.
 */
#include "engine/base/FileUtils.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"

namespace engine {
namespace {

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string withSlash(std::string path) {
    // An empty path stays empty; adding a slash would turn it into the file-system root.
    if (!path.empty() && path.back() != '/') path.push_back('/');
    return path;
}

}  // namespace

bool FileUtils::createDirectories(const std::string& path, unsigned int mode) {
    std::string partial;
    // Makes the parents from the top down: "/a/b" tries "/a/", then "/a/b". mkdir results are
    // ignored because it also fails on a folder that exists; the final stat decides.
    for (size_t i = 0; i < path.size(); ++i) {
        partial.push_back(path[i]);
        if (path[i] == '/' && partial.size() > 1) ::mkdir(partial.c_str(), static_cast<mode_t>(mode));
    }
    ::mkdir(path.c_str(), static_cast<mode_t>(mode));
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

FileUtils* FileUtils::getInstance() {
    static FileUtils utils;
    return &utils;
}

FileUtils::FileUtils() : m_resourceRoot("./") {}

void FileUtils::setResourceRoot(const std::string& root) { m_resourceRoot = withSlash(root); }

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    m_searchPaths.clear();
    for (const std::string& p : paths) m_searchPaths.push_back(p.empty() ? p : withSlash(p));
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return std::string();
    if (filename[0] == '/') return isRegularFile(filename) ? filename : std::string();
    // With root "res/", search path "hd/" and name "a.png", "res/hd/a.png" is tried before
    // "res/a.png".
    for (const std::string& sub : m_searchPaths) {
        const std::string candidate = m_resourceRoot + sub + filename;
        if (isRegularFile(candidate)) return candidate;
    }
    const std::string direct = m_resourceRoot + filename;
    return isRegularFile(direct) ? direct : std::string();
}

bool FileUtils::isFileExist(const std::string& filename) const { return !fullPathForFilename(filename).empty(); }

bool FileUtils::getFileData(const std::string& filename, std::vector<uint8_t>& out) const {
    out.clear();
    const std::string path = fullPathForFilename(filename);
    if (path.empty()) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file does not set bad, so an empty file succeeds with no bytes.
    return !in.bad();
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::vector<uint8_t> data;
    // A missing file and an empty one look the same here; getFileData tells them apart.
    if (!getFileData(filename, data)) return std::string();
    return std::string(data.begin(), data.end());
}

std::string FileUtils::getWritablePath() const {
    std::string path = m_writablePath;
    // Setting an empty path brings back this default, under HOME or, when that is unset, /tmp.
    if (path.empty()) {
        const char* home = std::getenv("HOME");
        path = std::string(home ? home : "/tmp") + "/.ambertide/";
    }
    // Runs on each call, so a folder removed in the meantime is made again.
    createDirectories(path);
    return path;
}

void FileUtils::setWritablePath(const std::string& path) { m_writablePath = withSlash(path); }

}  // namespace engine
