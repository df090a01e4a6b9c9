/*
 * Stands in for the Java side in tests, so native code can be checked by the calls it makes. The
 * three overrides all go through record, which decides whether the method is found and stores the
 * call under one mutex; readers take the same mutex. A test installs the double for a scope, runs
 * the code and then inspects the calls.
 */
#pragma once

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/JavaBridge.h"

namespace testsupport {

// Test double of the Java side: records every call and answers as told.
// Methods named in `missing` are not found (the call returns false and is
// still recorded, with found = false). Install it with Installed below.
class RecordingJavaBridge : public platform::JavaBridge {
public:
    struct Call {
        std::string className;
        std::string method;
        std::string signature;
        std::vector<std::string> args;
        bool found = true;
    };

    // Recorded with an empty argument list, so count by method name adds up calls from all the
    // overloads.
    bool callStaticVoidMethod(const std::string& className, const std::string& method,
                              const std::string& signature) override {
        return record(className, method, signature, {});
    }
    bool callStaticVoidMethod(const std::string& className, const std::string& method, const std::string& signature,
                              const std::vector<std::string>& args) override {
        return record(className, method, signature, args);
    }
    bool callStaticBooleanMethod(const std::string& className, const std::string& method, const std::string& signature,
                                 bool& result) override {
        const bool found = record(className, method, signature, {});
        // When the method is missing, result keeps the value the caller put in, so a test can see
        // whether its fallback survives.
        if (found) result = booleanAnswer;
        return found;
    }

    // Returns a copy made under the lock, so a test can walk it while other threads go on
    // recording.
    std::vector<Call> calls() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    size_t count(const std::string& method) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t n = 0;
        for (const Call& call : m_calls) n += call.method == method ? 1 : 0;
        return n;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.clear();
    }

    // Written directly by tests, without the mutex, so fill it before another thread can make
    // calls.
    std::set<std::string> missing;
    bool booleanAnswer = true;

    // Sets the bridge for a scope and puts the previous one back.
    class Installed {
    public:
        // Reads the current bridge before replacing it. Scopes must end in reverse order of
        // creation, and the bridge must outlive its scope because only the pointer is held.
        explicit Installed(platform::JavaBridge* bridge) : m_previous(platform::JavaBridge::get()) {
            platform::JavaBridge::set(bridge);
        }
        ~Installed() { platform::JavaBridge::set(m_previous); }
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;

    private:
        platform::JavaBridge* m_previous;
    };

private:
    bool record(const std::string& className, const std::string& method, const std::string& signature,
                const std::vector<std::string>& args) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const bool found = missing.count(method) == 0;
        m_calls.push_back(Call{className, method, signature, args, found});
        return found;
    }

    mutable std::mutex m_mutex;
    std::vector<Call> m_calls;
};

}  // namespace testsupport
