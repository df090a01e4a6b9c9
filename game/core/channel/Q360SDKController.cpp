/*
 * Links the Java activity of the store channel with the game server: calls go out to static
 * methods of the activity, and requests go through HttpPost. A null bridge skips the call, so
 * callers need not ask first whether a Java side exists. The user id kept by setUSerID is the one
 * updateMoney puts into its request. Both kinds of request end in send, which logs the path with
 * its values masked.
 */
#include "game/core/channel/Q360SDKController.h"

#include <cstdio>
#include <vector>

#include "engine/base/Log.h"
#include "game/core/server/HttpPost.h"
#include "platform/JavaBridge.h"

namespace {

// JNI signatures: the parameter types stand in the parentheses and the return type after them, V
// for void and Z for boolean. The number of strings must match the list of texts passed along.
const char kVoidSignature[] = "()V";
const char kBooleanSignature[] = "()Z";
const char kFourStrings[] = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
const char kFiveStrings[] =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// Building a std::string from a null pointer is undefined, so null becomes an empty text.
std::string text(const char* value) { return value ? value : ""; }

}  // namespace

const char* const Q360SDKController::kActivityClass = "org.pelrova.ambertide/Ambertide";

Q360SDKController* Q360SDKController::getInstance() {
    static Q360SDKController* controller = new Q360SDKController();
    return controller;
}

void Q360SDKController::logInGame() {
    if (platform::JavaBridge* bridge = platform::JavaBridge::get())
        bridge->callStaticVoidMethod(kActivityClass, "logInGame", kVoidSignature);
}

void Q360SDKController::quitGame() {
    if (platform::JavaBridge* bridge = platform::JavaBridge::get())
        bridge->callStaticVoidMethod(kActivityClass, "quitGame", kVoidSignature);
}

bool Q360SDKController::setProductInfo(const char* a, const char* b, const char* c, const char* d) {
    platform::JavaBridge* bridge = platform::JavaBridge::get();
    return bridge && bridge->callStaticVoidMethod(kActivityClass, "setProductInfo", kFourStrings,
                                                  {text(a), text(b), text(c), text(d)});
}

void Q360SDKController::pay(const char* appuserName, const char* appuserId, const char* appOrderId,
                            const char* accessToken, const char* channelUserId) {
    if (platform::JavaBridge* bridge = platform::JavaBridge::get())
        bridge->callStaticVoidMethod(
            kActivityClass, "pay", kFiveStrings,
            {text(appuserName), text(appuserId), text(appOrderId), text(accessToken), text(channelUserId)});
}

bool Q360SDKController::isMusicEnabled() {
    bool enabled = false;
    if (platform::JavaBridge* bridge = platform::JavaBridge::get())
        bridge->callStaticBooleanMethod(kActivityClass, "isMusicEnabled", kBooleanSignature, enabled);
    return enabled;
}

void Q360SDKController::setUSerID(const char* userId) { m_userId = text(userId); }

// The pointer is good until the next setUSerID changes the string.
const char* Q360SDKController::getUserID() const { return m_userId.c_str(); }

void Q360SDKController::sendMessage(const char* path) {
    if (!path) return;
    send(path);
}

void Q360SDKController::updateMoney() {
    char path[HttpPost::kPathBufferSize];
    const int length = std::snprintf(path, sizeof path, "/?ct=info&ac=get_money&usersn=%s",
                                     HttpPost::encodeQueryValue(m_userId).c_str());
    // snprintf returns the length the whole text needs without its closing zero, so a result equal
    // to the buffer size already means a cut path.
    if (length < 0 || static_cast<size_t>(length) >= sizeof path) {
        engine::log("channel send: balance request of %d bytes does not fit, not sent", length);
        return;
    }
    send(path);
}

void Q360SDKController::send(const char* path) {
    HttpPost::getInstance()->send(path, nullptr, nullptr, "td");
    engine::log("channel send: %s", maskQuery(path).c_str());
}

// Keeps names and masks values: "/?ct=info&usersn=42" becomes "/?ct=***&usersn=***". An empty
// value or an argument without '=' is copied as it is.
std::string Q360SDKController::maskQuery(const std::string& path) {
    const size_t query = path.find('?');
    if (query == std::string::npos) return path;
    std::string out = path.substr(0, query + 1);
    size_t at = query + 1;
    // After a closing '&' the position equals the size; the empty last argument then passes
    // through and ends the loop.
    while (at <= path.size()) {
        size_t end = path.find('&', at);
        if (end == std::string::npos) end = path.size();
        // The '=' found may belong to a later argument, so it counts only when it lies before
        // `end`.
        const size_t equals = path.find('=', at);
        if (equals != std::string::npos && equals < end) {
            out.append(path, at, equals + 1 - at);
            if (end > equals + 1) out += "***";
        } else {
            out.append(path, at, end - at);
        }
        if (end == path.size()) break;
        out += '&';
        at = end + 1;
    }
    return out;
}
