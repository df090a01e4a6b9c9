// Native side of org.pelrova.ambertide.BridgeTest: a loopback game server and
// the calls a test needs into the game library, which the JVM has loaded
// before this one.

#include <jni.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/MainThreadQueue.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Scene.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/channel/Q360SDKController.h"
#include "game/core/server/HttpPost.h"
#include "game/items/shops/CGoldMerchandise.h"
#include "platform/JavaBridge.h"
#include "tests/server/Scenario.h"
#include "tests/server/TestGameServer.h"

namespace {

// Null before startServer and after stop. The request getters allow for that and answer with 0 or
// null.
std::unique_ptr<testserver::TestGameServer> g_server;

// A null string gives an empty one. The characters belong to the JVM, so they are copied first and
// then released; if the JVM returns none, there is nothing to release.
std::string utf8(JNIEnv* env, jstring text) {
    if (!text) return std::string();
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string out = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(text, chars);
    return out;
}

// Passes the data as raw bytes, because NewStringUTF expects the JVM's modified UTF-8. Empty data
// gives an array of length 0, which Java can tell from null.
jbyteArray bytes(JNIEnv* env, const std::string& data) {
    jbyteArray array = env->NewByteArray(static_cast<jsize>(data.size()));
    if (array && !data.empty())
        env->SetByteArrayRegion(array, 0, static_cast<jsize>(data.size()), reinterpret_cast<const jbyte*>(data.data()));
    return array;
}

// Copies request `index`, counted from 0, into `out`. The bounds check and the read use the same
// copy of the list, so a request arriving in between can't upset them. On false, `out` is left as
// it was.
bool recorded(jint index, testserver::RecordedRequest& out) {
    if (!g_server || index < 0) return false;
    const std::vector<testserver::RecordedRequest> requests = g_server->requests();
    if (static_cast<size_t>(index) >= requests.size()) return false;
    out = requests[static_cast<size_t>(index)];
    return true;
}

}  // namespace

extern "C" {

// Returns the port, or -1 if the scenario can't be loaded or the server doesn't start. The server
// has to be running before the game gets its base URL, and the director needs its sizes before a
// scene runs.
JNIEXPORT jint JNICALL Java_org_pelrova_ambertide_BridgeTest_startServer(JNIEnv* env, jclass, jstring file) {
    testserver::Scenario scenario;
    std::string error;
    if (!testserver::Scenario::loadFile(utf8(env, file), scenario, &error)) {
        std::fprintf(stderr, "scenario: %s\n", error.c_str());
        return -1;
    }
    g_server = std::make_unique<testserver::TestGameServer>(std::move(scenario));
    const int port = g_server->start();
    if (port <= 0) return -1;

    HttpPost::setBaseUrl(g_server->baseUrl().c_str());
    // stop() destroys the client, so the new one needs its timeouts at each start. Five seconds
    // limit how long a stuck request can hold up a test.
    engine::HttpClient::getInstance()->setTimeoutForConnectMillis(5000);
    engine::HttpClient::getInstance()->setTimeoutForReadMillis(5000);
    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize(engine::Size(960.0f, 640.0f));
    director->setDesignResolutionSize(960.0f, 640.0f, engine::ResolutionPolicy::ExactFit);
    // An empty scene gives runFrame something to run without opening a game screen.
    director->runWithScene(engine::Scene::create());
    return port;
}

JNIEXPORT void JNICALL Java_org_pelrova_ambertide_BridgeTest_stop(JNIEnv*, jclass) {
    // The client is destroyed while the server still runs, then the queue is drained, and the
    // server stops last. Stopping it first would cut off requests under way.
    engine::HttpClient::destroyInstance();
    engine::MainThreadQueue::getInstance()->drain();
    if (g_server) g_server->stop();
    g_server.reset();
}

JNIEXPORT void JNICALL Java_org_pelrova_ambertide_BridgeTest_runFrame(JNIEnv*, jclass) {
    // The step is fixed whatever time has really passed, so 60 calls add up to one second for the
    // game.
    engine::Director::getInstance()->mainLoop(1.0 / 60.0);
}

JNIEXPORT jint JNICALL Java_org_pelrova_ambertide_BridgeTest_pendingTasks(JNIEnv*, jclass) {
    return static_cast<jint>(engine::MainThreadQueue::getInstance()->pending());
}

JNIEXPORT jint JNICALL Java_org_pelrova_ambertide_BridgeTest_requestCount(JNIEnv*, jclass) {
    return g_server ? static_cast<jint>(g_server->requestCount()) : 0;
}

// Null means there is no such request, so Java can call this with an index that hasn't been
// reached yet.
JNIEXPORT jbyteArray JNICALL Java_org_pelrova_ambertide_BridgeTest_requestTarget(JNIEnv* env, jclass, jint index) {
    testserver::RecordedRequest request;
    return recorded(index, request) ? bytes(env, request.target) : nullptr;
}

JNIEXPORT jbyteArray JNICALL Java_org_pelrova_ambertide_BridgeTest_requestArg(JNIEnv* env, jclass, jint index,
                                                                              jstring name) {
    testserver::RecordedRequest request;
    const std::string key = utf8(env, name);
    // Null stands for a missing request as well as a missing argument; an argument that is present
    // but empty gives an empty array.
    return recorded(index, request) && request.has(key) ? bytes(env, request.arg(key)) : nullptr;
}

JNIEXPORT jstring JNICALL Java_org_pelrova_ambertide_BridgeTest_channelUserId(JNIEnv* env, jclass) {
    return env->NewStringUTF(Q360SDKController::getInstance()->getUserID());
}

JNIEXPORT jint JNICALL Java_org_pelrova_ambertide_BridgeTest_yuanBao(JNIEnv*, jclass) { return g_iYuanBao; }

JNIEXPORT void JNICALL Java_org_pelrova_ambertide_BridgeTest_logInGame(JNIEnv*, jclass) {
    Q360SDKController::getInstance()->logInGame();
}

JNIEXPORT void JNICALL Java_org_pelrova_ambertide_BridgeTest_quitGame(JNIEnv*, jclass) {
    Q360SDKController::getInstance()->quitGame();
}

JNIEXPORT void JNICALL Java_org_pelrova_ambertide_BridgeTest_setProductInfo(JNIEnv*, jclass) {
    Q360SDKController::getInstance()->setProductInfo("60 元宝", "60", "600", "100");
}

JNIEXPORT jboolean JNICALL Java_org_pelrova_ambertide_BridgeTest_isMusicEnabled(JNIEnv*, jclass) {
    return Q360SDKController::getInstance()->isMusicEnabled() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_org_pelrova_ambertide_BridgeTest_quitFromNativeThread(JNIEnv*, jclass) {
    // A new std::thread is not attached to the JVM, unlike the Java thread that calls this, so the
    // call into Java can't rely on an existing JNIEnv. The join makes sure it has finished before
    // the test goes on.
    std::thread caller([] { Q360SDKController::getInstance()->quitGame(); });
    caller.join();
}

JNIEXPORT jboolean JNICALL Java_org_pelrova_ambertide_BridgeTest_callsMissingMethod(JNIEnv*, jclass) {
    platform::JavaBridge* bridge = platform::JavaBridge::get();
    if (!bridge) return JNI_TRUE;  // no bridge installed counts as a failure
    // True is the bad outcome here: the bridge reported success for a method that the activity
    // class doesn't have.
    return bridge->callStaticVoidMethod(Q360SDKController::kActivityClass, "noSuchMethod", "()V") ? JNI_TRUE
                                                                                                  : JNI_FALSE;
}

// The buy button of a 30-yuan package of 300 ingots and 30 extra, in the
// player's build (360 channel, no test build); false in any other build,
// where nothing is bought.
JNIEXPORT jboolean JNICALL Java_org_pelrova_ambertide_BridgeTest_buyPackage(JNIEnv*, jclass) {
    if (!g_b360Version || g_bPPVersion || g_bAppStore || g_bMMVersion || g_bTestVersion) return JNI_FALSE;
    // The purchase needs a user, and no login has to run before this call.
    setGlobalText(g_szUserID, "10001");
    CGoldMerchandise* card = CGoldMerchandise::CreateMerchandise(2, "300元宝", "￥", 30, 300, 30);
    if (!card) return JNI_FALSE;
    // Called directly in place of a tap, hence the null sender. The true below says that the
    // purchase was started, not that it was paid.
    card->purchaseItem(nullptr);
    return JNI_TRUE;
}

}  // extern "C"
