#pragma once

#include <string>

// Bridge to the store channel's login and payment in the Java activity: calls
// the activity's static methods through platform::JavaBridge, and sends the
// requests that the activity hands back (see JavaEntryPoints.cpp). A call
// whose method the activity lacks, or made where no Java side is loaded, is
// skipped without a report.
class Q360SDKController {
public:
    // The activity class, as the bridge's lookup takes it.
    static const char* const kActivityClass;

    static Q360SDKController* getInstance();

    // "()V" methods of the activity.
    void logInGame();
    void quitGame();
    // Hands four texts to setProductInfo in the same order; false when the
    // activity could not be asked.
    bool setProductInfo(const char* a, const char* b, const char* c, const char* d);
    // Hands the order of reply 1402 and the channel user id to pay.
    void pay(const char* appuserName, const char* appuserId, const char* appOrderId, const char* accessToken,
             const char* channelUserId);
    // The activity's answer; false when it cannot be asked.
    bool isMusicEnabled();

    // The channel user id, from login reply 1401; empty at start.
    void setUSerID(const char* userId);
    const char* getUserID() const;

    // Sends a path from the activity (tag "td", no target: the reply goes to
    // HttpPost::parseMsg).
    void sendMessage(const char* path);
    // Asks for the ingot balance of the channel user (reply 1102).
    void updateMoney();

    // The path as it is logged: the value of every query argument masked.
    static std::string maskQuery(const std::string& path);

private:
    Q360SDKController() = default;

    void send(const char* path);

    std::string m_userId;
};
