#pragma once

#include <string>

namespace platform {

// The device's store for secrets (the saved account and the saved login).
// Records are kept by name; seal/unseal give a text form that can sit in a
// database column without revealing what it holds.
class ProtectedStorage {
public:
    virtual ~ProtectedStorage() = default;

    virtual bool save(const std::string& name, const std::string& secret) = 0;
    // False when there is no such record or it cannot be opened.
    virtual bool load(const std::string& name, std::string& secret) = 0;
    virtual bool remove(const std::string& name) = 0;

    // Empty on failure.
    virtual std::string seal(const std::string& secret) = 0;
    virtual bool unseal(const std::string& sealed, std::string& secret) = 0;

    // The store the game uses; null until the platform sets one.
    static ProtectedStorage* get();
    // Does not take ownership.
    static void set(ProtectedStorage* storage);
};

}  // namespace platform
