#pragma once

#include <map>
#include <string>

#include "platform/ProtectedStorage.h"

namespace testsupport {

// Test double: records in memory; sealing is a reversible marker so tests can
// check that nothing is stored in clear text by the callers.
class MemoryProtectedStorage : public platform::ProtectedStorage {
public:
    bool save(const std::string& name, const std::string& secret) override {
        records[name] = secret;
        return !failWrites;
    }
    bool load(const std::string& name, std::string& secret) override {
        auto it = records.find(name);
        if (it == records.end()) return false;
        secret = it->second;
        return true;
    }
    bool remove(const std::string& name) override { return records.erase(name) > 0; }
    std::string seal(const std::string& secret) override {
        std::string out = "sealed:";
        for (char c : secret) out.push_back(static_cast<char>(c ^ 0x5a));
        return out;
    }
    bool unseal(const std::string& sealed, std::string& secret) override {
        if (sealed.compare(0, 7, "sealed:") != 0) return false;
        secret.clear();
        for (size_t i = 7; i < sealed.size(); ++i) secret.push_back(static_cast<char>(sealed[i] ^ 0x5a));
        return true;
    }

    std::map<std::string, std::string> records;
    bool failWrites = false;
};

}  // namespace testsupport
