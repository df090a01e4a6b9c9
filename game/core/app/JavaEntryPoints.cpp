// What the Java activity calls: the library's load hook and the two native
// methods of org.pelrova.ambertide.Ambertide. The activity may call them on
// any of its threads, so they only copy what they are given and queue the
// work for the main loop, where all game code runs.

#include <jni.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "game/core/channel/Q360SDKController.h"
#include "game/core/server/HttpPost.h"
#include "platform/JavaBridge.h"
#include "platform/JniJavaBridge.h"
#include "platform/JniText.h"

namespace {

// A path must fit the request buffers with its terminating NUL.
constexpr size_t kMaxPathBytes = HttpPost::kPathBufferSize - 1;

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    // Lives as long as the process; the activity class is looked up here,
    // where the class loader of the loading code is in effect.
    auto* bridge = new platform::JniJavaBridge(vm);
    if (!bridge->keepClass(Q360SDKController::kActivityClass))
        engine::log("java bridge: no class %s", Q360SDKController::kActivityClass);
    platform::JavaBridge::set(bridge);
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL Java_org_pelrova_ambertide_Ambertide_sendMSG(JNIEnv* env, jclass /*activity*/,
                                                                               jstring path) {
    std::string bytes;
    switch (platform::JniText::bytesOf(env, path, "GB2312", kMaxPathBytes, bytes)) {
    case platform::JniText::Bytes::Ok: break;
    case platform::JniText::Bytes::TooLong:
        engine::log("sendMSG: path longer than %zu bytes, dropped", kMaxPathBytes);
        return;
    case platform::JniText::Bytes::Failed: engine::log("sendMSG: path cannot be encoded, dropped"); return;
    }
    if (bytes.empty()) return;
    engine::MainThreadQueue::getInstance()->post(
        [path = std::move(bytes)]() { Q360SDKController::getInstance()->sendMessage(path.c_str()); });
}

extern "C" JNIEXPORT void JNICALL Java_org_pelrova_ambertide_Ambertide_updateMoney(JNIEnv* /*env*/,
                                                                                   jclass /*activity*/) {
    engine::MainThreadQueue::getInstance()->post([]() { Q360SDKController::getInstance()->updateMoney(); });
}
