#pragma once

#include <string>

#include "platform/ProtectedStorage.h"

namespace platform {

// Desktop stand-in for the device's key store: records are files readable by
// the owner only, sealed (XSalsa20-Poly1305) with a random key made on first
// use and kept in a folder of its own, apart from the game's databases.
class SealedFileStorage : public ProtectedStorage {
public:
    // recordDir holds the sealed records; keyFile the per-install key.
    SealedFileStorage(const std::string& recordDir, const std::string& keyFile);
    // Folders under the engine's writable path.
    static SealedFileStorage* createInWritablePath();

    bool save(const std::string& name, const std::string& secret) override;
    bool load(const std::string& name, std::string& secret) override;
    bool remove(const std::string& name) override;
    std::string seal(const std::string& secret) override;
    bool unseal(const std::string& sealed, std::string& secret) override;

private:
    bool ensureKey();
    std::string recordPath(const std::string& name) const;

    std::string m_recordDir;
    std::string m_keyFile;
    std::string m_key;  // empty until loaded or made
};

}  // namespace platform
