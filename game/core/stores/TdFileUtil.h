#pragma once

#include <cstddef>
#include <string>

// Files delivered with the assets, copied once into the writable directory.
class TdFileUtil {
public:
    // Size of the caller buffer of the char* form of getLocalFile.
    static constexpr size_t kPathBufferSize = 256;

    // Makes sure the writable directory holds a copy of the delivered file
    // `name` and gives its full path. An existing copy is never replaced.
    static bool getLocalFile(const std::string& name, std::string& out);
    // Same, into `out` of kPathBufferSize bytes; false when the path does not fit.
    static bool getLocalFile(const char* name, char* out);
    // Copy of the delivered file `delivered` kept under the name `localName`.
    static bool getLocalFileAs(const std::string& delivered, const std::string& localName, std::string& out);

    // Writable directory followed by `name`; nothing is checked or copied.
    static std::string localPath(const std::string& name);

    // True for a name that stays inside its folder: not empty, no slash or
    // backslash, no leading dot, no control character.
    static bool isPlainFileName(const std::string& name);
    // File name of an account's own database: "<account>.db" for a plain name
    // that does not start with kEncodedPrefix, otherwise kEncodedPrefix followed
    // by the account's bytes in lower-case hex, then ".db".
    static std::string accountDbName(const std::string& account);
    static const char* const kEncodedPrefix;
};
