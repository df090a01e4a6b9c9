#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "game/core/records/lodin_data.h"

// The login state of the process and the login and campaign requests. Every
// builder sends with tag "td" and no target, so its reply reaches
// HttpPost::parseMsg. Text arguments are percent-encoded into the query.
// Each returns 1 when the request was sent, 0 when its path did not fit.
class CConnectServer : public engine::Ref {
public:
    static CConnectServer* sharedConnectServer();

    // Asks for a server number: "/?ac=getsn" (reply 1).
    static int create();

    int Register(const char* account, const char* password);
    // Sends the login and keeps account and password as the typed ones; in
    // the PP build the PP channel logs in instead and nothing is sent.
    int LogIn(const char* account, const char* password);
    int InZhengZhanTD(const char* usersn);
    int InGuanKaPeiZhiTD(const char* usersn, int city);
    int InHeroSetTD(const char* usersn, int city);
    int InSaveHeroSetTD(const char* usersn, int city, int h1, int h2, int h3, int h4, int h5);
    int InGetEnemyDataToServerTD(const char* usersn, int lv);
    int InGetTowerDataToServerTD(const char* usersn, int lv);
    int InStartGameTD(const char* usersn, int lv);
    int InfastLogIn(const char* sn);
    int InGetUserNameToServer(const char* sn, int sex);
    int InSetUserName(const char* usersn, const char* name, int sex);
    int InGetGameOverTD(const char* usersn, int lv, int sweep, const char* data);

    // The record of the login replies, reused for every login.
    lodin_data& loginRecord() { return m_loginRecord; }

    // The server number ("sn" of reply 1).
    const std::string& getSN() const { return m_sn; }
    void setSN(const std::string& sn) { m_sn = sn; }

    // Account and password of the last LogIn.
    const std::string& getTypedAccount() const { return m_typedAccount; }
    const std::string& getTypedPassword() const { return m_typedPassword; }

    // Account and password of the last registration.
    const std::string& getRegisteredAccount() const { return m_registeredAccount; }
    const std::string& getRegisteredPassword() const { return m_registeredPassword; }
    void setRegisteredAccount(const std::string& account, const std::string& password);

    // Back to the state of a fresh process (tests).
    void resetLoginState();

private:
    CConnectServer() = default;

    lodin_data m_loginRecord;
    std::string m_sn;
    std::string m_typedAccount;
    std::string m_typedPassword;
    std::string m_registeredAccount;
    std::string m_registeredPassword;
};
