#pragma once

#include <string>

// Bridge to the store channel's login and payment in the Java activity.
class Q360SDKController {
public:
    static Q360SDKController* getInstance();

    void logInGame();
    void pay(const char* appuserName, const char* appuserId, const char* appOrderId, const char* accessToken,
             const char* channelUserId);

    // The channel user id, from login reply 1401.
    void setUSerID(const char* userId);
    const char* getUserID() const;

private:
    Q360SDKController() = default;
};
