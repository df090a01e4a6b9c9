#pragma once

#include <jni.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/JavaBridge.h"

namespace platform {

// The bridge when a JVM has loaded the library. Threads that the VM does not
// know yet are attached on their first call and detached when they end.
// Class lookups from such threads see only the system class loader, so the
// classes the game calls are looked up once, on the loading thread
// (keepClass), and held as global references.
class JniJavaBridge : public JavaBridge {
public:
    explicit JniJavaBridge(JavaVM* vm);
    ~JniJavaBridge() override;
    JniJavaBridge(const JniJavaBridge&) = delete;
    JniJavaBridge& operator=(const JniJavaBridge&) = delete;

    // Looks the class up now and keeps it; false when it cannot be found.
    bool keepClass(const std::string& className);

    bool callStaticVoidMethod(const std::string& className, const std::string& method,
                              const std::string& signature) override;
    bool callStaticVoidMethod(const std::string& className, const std::string& method, const std::string& signature,
                              const std::vector<std::string>& args) override;
    bool callStaticBooleanMethod(const std::string& className, const std::string& method, const std::string& signature,
                                 bool& result) override;

    JavaVM* vm() const { return m_vm; }
    // The calling thread's environment, attaching the thread when needed;
    // null when the VM refuses.
    JNIEnv* environment();

    // JNI's form of a class name: "org.pelrova.ambertide/Ambertide" becomes
    // "org/pelrova/ambertide/Ambertide".
    static std::string jniClassName(const std::string& className);
    // How many strings a "(Ljava/lang/String;...)V" descriptor takes; -1 for
    // a descriptor of any other form.
    static int stringParameterCount(const std::string& signature);

private:
    enum class Returns { Void, Boolean };

    // Null, with any exception cleared, when the class is unknown.
    jclass findClass(JNIEnv* env, const std::string& className);
    bool invoke(const std::string& className, const std::string& method, const std::string& signature,
                const std::vector<std::string>& args, Returns returns, bool* result);

    JavaVM* m_vm;
    std::mutex m_mutex;
    std::map<std::string, jclass> m_classes;  // global references
};

}  // namespace platform
