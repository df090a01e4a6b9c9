#pragma once

#include <string>
#include <vector>

namespace platform {

// Calls into static methods of the Java side. Class names are given as the
// game names them, "org.pelrova.ambertide/Ambertide"; signatures in the JVM's
// descriptor form, "()V". Texts are UTF-8 and reach Java as strings.
// Every call returns whether the method was found and called; a method the
// Java side lacks is skipped without a report. A bridge may be called from
// any thread.
class JavaBridge {
public:
    virtual ~JavaBridge() = default;

    // A static void method without arguments.
    virtual bool callStaticVoidMethod(const std::string& className, const std::string& method,
                                      const std::string& signature) = 0;
    // A static void method taking only strings, handed over in order.
    virtual bool callStaticVoidMethod(const std::string& className, const std::string& method,
                                      const std::string& signature, const std::vector<std::string>& args) = 0;
    // A static boolean method without arguments; result is left alone when
    // the method is not found.
    virtual bool callStaticBooleanMethod(const std::string& className, const std::string& method,
                                         const std::string& signature, bool& result) = 0;

    // The bridge the game uses; null when no Java side loaded the library
    // (desktop host, most tests).
    static JavaBridge* get();
    // Does not take ownership.
    static void set(JavaBridge* bridge);
};

}  // namespace platform
