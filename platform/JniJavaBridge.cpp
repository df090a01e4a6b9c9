/*
 * Calls static Java methods through JNI. The public calls all end in invoke, which gets the
 * calling thread's environment, takes the class from a cache, looks the method up and runs it
 * inside its own local frame. The cache is shared by threads under a mutex, while an environment
 * belongs to one thread and is fetched anew for each call. A Java exception is logged and cleared,
 * and the call still counts as made.
 */
#include "platform/JniJavaBridge.h"

#include "engine/base/Log.h"
#include "platform/JniText.h"

namespace platform {
namespace {

constexpr jint kJniVersion = JNI_VERSION_1_6;

// Detaches a thread that the bridge attached, when the thread ends.
struct ThreadDetacher {
    // Stays null on threads the VM already knew, so those are not detached here.
    JavaVM* vm = nullptr;
    ~ThreadDetacher() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadDetacher t_detacher;

// Android's jni.h declares the first parameter as JNIEnv**, the desktop JDK's as void**.
jint attach(JavaVM* vm, JNIEnv** env) {
#ifdef __ANDROID__
    return vm->AttachCurrentThread(env, nullptr);
#else
    return vm->AttachCurrentThread(reinterpret_cast<void**>(env), nullptr);
#endif
}

}  // namespace

JniJavaBridge::JniJavaBridge(JavaVM* vm) : m_vm(vm) {}

JniJavaBridge::~JniJavaBridge() {
    JNIEnv* env = environment();
    std::lock_guard<std::mutex> lock(m_mutex);
    // Without an environment the global references cannot be released, and the map is just
    // emptied.
    if (env) {
        for (auto& entry : m_classes) env->DeleteGlobalRef(entry.second);
    }
    m_classes.clear();
}

JNIEnv* JniJavaBridge::environment() {
    if (!m_vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint state = m_vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    if (state == JNI_OK) return env;
    // Only a detached thread can be helped by attaching; an unsupported JNI version, for one, ends
    // here.
    if (state != JNI_EDETACHED) return nullptr;
    if (attach(m_vm, &env) != JNI_OK) {
        engine::log("java bridge: cannot attach the thread");
        return nullptr;
    }
    // Arms the detacher for this thread. Android aborts when a native thread exits while still
    // attached.
    t_detacher.vm = m_vm;
    return env;
}

std::string JniJavaBridge::jniClassName(const std::string& className) {
    std::string out = className;
    for (char& c : out) {
        if (c == '.') c = '/';
    }
    return out;
}

// Steps over one whole String descriptor at a time: "()V" gives 0,
// "(Ljava/lang/String;Ljava/lang/String;)V" gives 2, "(I)V" gives -1.
int JniJavaBridge::stringParameterCount(const std::string& signature) {
    static const std::string kString = "Ljava/lang/String;";
    if (signature.size() < 2 || signature[0] != '(') return -1;
    size_t at = 1;
    int count = 0;
    while (at < signature.size() && signature[at] != ')') {
        if (signature.compare(at, kString.size(), kString) != 0) return -1;
        at += kString.size();
        ++count;
    }
    // Without a ')' the loop stops at the end of the text, where this comparison fails and gives
    // -1.
    return signature.compare(at, std::string::npos, ")V") == 0 ? count : -1;
}

bool JniJavaBridge::keepClass(const std::string& className) {
    JNIEnv* env = environment();
    return env && findClass(env, className) != nullptr;
}

jclass JniJavaBridge::findClass(JNIEnv* env, const std::string& className) {
    // Held during the lookup as well, so two threads cannot both make a global reference for the
    // same name.
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_classes.find(className);
    if (it != m_classes.end()) return it->second;
    jclass local = env->FindClass(jniClassName(className).c_str());
    if (!local) {
        // FindClass leaves an exception pending, which must be gone before further JNI calls. The
        // miss is not cached, so the next call looks again.
        env->ExceptionClear();
        return nullptr;
    }
    // A local reference is valid only on this thread and for a limited time; the global one can be
    // used from other threads later.
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (!global) {
        env->ExceptionClear();
        return nullptr;
    }
    m_classes[className] = global;
    return global;
}

bool JniJavaBridge::callStaticVoidMethod(const std::string& className, const std::string& method,
                                         const std::string& signature) {
    return invoke(className, method, signature, {}, Returns::Void, nullptr);
}

bool JniJavaBridge::callStaticVoidMethod(const std::string& className, const std::string& method,
                                         const std::string& signature, const std::vector<std::string>& args) {
    // The VM reads as many arguments as the signature names, so a shorter array would be read past
    // its end. A signature of another form counts as -1 and matches no size.
    if (stringParameterCount(signature) != static_cast<int>(args.size())) {
        engine::log("java bridge: %s%s does not take %zu strings", method.c_str(), signature.c_str(), args.size());
        return false;
    }
    return invoke(className, method, signature, args, Returns::Void, nullptr);
}

bool JniJavaBridge::callStaticBooleanMethod(const std::string& className, const std::string& method,
                                            const std::string& signature, bool& result) {
    return invoke(className, method, signature, {}, Returns::Boolean, &result);
}

bool JniJavaBridge::invoke(const std::string& className, const std::string& method, const std::string& signature,
                           const std::vector<std::string>& args, Returns returns, bool* result) {
    JNIEnv* env = environment();
    if (!env) return false;
    jclass cls = findClass(env, className);
    if (!cls) return false;
    jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    if (!id) {
        env->ExceptionClear();
        return false;
    }

    // A thread the bridge attached has no Java frame to free local
    // references, so they live in a frame of their own.
    if (env->PushLocalFrame(static_cast<jint>(args.size()) + 4) != 0) {
        env->ExceptionClear();
        return false;
    }
    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        values[i].l = JniText::newString(env, args[i]);
        if (!values[i].l) {
            // Also frees the strings made for earlier arguments.
            env->PopLocalFrame(nullptr);
            engine::log("java bridge: cannot hand text to %s", method.c_str());
            return false;
        }
    }
    const jvalue* argv = values.empty() ? nullptr : values.data();
    if (returns == Returns::Boolean) {
        const jboolean answer = env->CallStaticBooleanMethodA(cls, id, argv);
        // After an exception the answer means nothing, so the caller's value is kept.
        if (!env->ExceptionCheck()) *result = answer == JNI_TRUE;
    } else {
        env->CallStaticVoidMethodA(cls, id, argv);
    }
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        engine::log("java bridge: %s threw", method.c_str());
    }
    // Each way out after the push has to pop, or the frame and its strings would stay with the
    // thread.
    env->PopLocalFrame(nullptr);
    return true;
}

}  // namespace platform
