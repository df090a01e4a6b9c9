/*
 * Copies files delivered with the assets into the writable directory and builds the names used
 * there. The getLocalFile variants all go through copyOnce, which returns at once when a ready
 * copy exists and otherwise reads the asset, writes a temporary file, syncs it and renames it into
 * place. On failure the caller's output path is left as it was. accountDbName relies on
 * isPlainFileName to decide whether an account may appear literally in a file name.
 */
#include "game/core/stores/TdFileUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

const char* const TdFileUtil::kEncodedPrefix = "~u";

namespace {

// A copy is ready when it is a non-empty regular file that can be read. An
// empty file is never a delivered copy, so it is copied over.
bool isReadyCopy(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return false;
    // Opening the file tests real read access, which the result of stat does not settle.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// Writes all of data to fd; returns the number of bytes written.
size_t writeAll(int fd, const std::vector<uint8_t>& data) {
    size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        // A signal can interrupt write before any byte is taken; the same remainder is then tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // write may accept fewer bytes than asked, so the next call resumes after the part already
        // written.
        written += static_cast<size_t>(n);
    }
    return written;
}

// The bytes land under a temporary name first and take the real name only when
// complete, so a copy that stops part-way never looks like a good one.
bool copyOnce(const std::string& delivered, const std::string& localName, std::string& out) {
    const std::string path = TdFileUtil::localPath(localName);
    if (isReadyCopy(path)) {
        out = path;
        return true;
    }

    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::vector<uint8_t> data;
    // An empty asset counts as a failure, since isReadyCopy would turn its copy down on the next
    // call anyway.
    if (!files->getFileData(delivered, data) || data.empty()) {
        const std::string source = files->fullPathForFilename(delivered);
        engine::log("err get data from file: %s", source.empty() ? delivered.c_str() : source.c_str());
        return false;
    }

    // Placed beside the target so that the rename stays within one directory.
    const std::string temp = path + ".tmp";
    // O_TRUNC discards leftovers of an interrupted attempt, O_NOFOLLOW refuses a symbolic link
    // under the temporary name, and 0600 limits a new file to its owner.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        engine::log("err open file(wb): %s", path.c_str());
        return false;
    }
    const size_t written = writeAll(fd, data);
    if (written != data.size()) {
        ::close(fd);
        ::unlink(temp.c_str());
        engine::log("err: read: %u, write %d", static_cast<unsigned>(data.size()), static_cast<int>(written));
        return false;
    }
    // Syncing before the rename keeps the real name from standing for data that has not been
    // flushed. close runs even when fsync failed, so the descriptor is not leaked.
    const bool synced = ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        ::unlink(temp.c_str());
        engine::log("err close file: %s", path.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        engine::log("err rename file: %s, %s", path.c_str(), std::strerror(errno));
        return false;
    }
    out = path;
    return true;
}

}  // namespace

std::string TdFileUtil::localPath(const std::string& name) {
    return engine::FileUtils::getInstance()->getWritablePath() + name;
}

bool TdFileUtil::getLocalFile(const std::string& name, std::string& out) { return copyOnce(name, name, out); }

bool TdFileUtil::getLocalFile(const char* name, char* out) {
    if (!name || !out) return false;
    std::string path;
    if (!copyOnce(name, name, path)) return false;
    // The terminating zero needs a byte too, so the longest path that fits has 255 bytes.
    if (path.size() >= kPathBufferSize) {
        engine::log("err path too long: %s", path.c_str());
        return false;
    }
    std::memcpy(out, path.c_str(), path.size() + 1);
    return true;
}

bool TdFileUtil::getLocalFileAs(const std::string& delivered, const std::string& localName, std::string& out) {
    return copyOnce(delivered, localName, out);
}

bool TdFileUtil::isPlainFileName(const std::string& name) {
    if (name.empty() || name[0] == '.') return false;
    for (const char c : name) {
        // As unsigned values, bytes from 0x80 up, as in UTF-8 text, are not mistaken for control
        // characters where char is signed.
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) return false;
    }
    return true;
}

std::string TdFileUtil::accountDbName(const std::string& account) {
    const std::string prefix = kEncodedPrefix;
    // An account that itself starts with the prefix is encoded too, so it cannot share a file with
    // the account whose encoded name looks the same.
    if (isPlainFileName(account) && account.compare(0, prefix.size(), prefix) != 0) return account + ".db";
    static const char digits[] = "0123456789abcdef";
    std::string name = prefix;
    // Each byte becomes two digits, high half first: "a/b" gives "~u612f62.db", and an empty
    // account gives "~u.db".
    for (const char c : account) {
        const unsigned char u = static_cast<unsigned char>(c);
        name.push_back(digits[u >> 4]);
        name.push_back(digits[u & 0x0f]);
    }
    return name + ".db";
}
