/*
 * Builds the query paths of the login and campaign requests and hands them to HttpPost, which puts
 * the base URL in front. It also keeps the login state: replies routed by HttpPost write the
 * server number and login record here, and a re-login reads the typed account back. Register and
 * LogIn put the stored server number into their path, so before reply 1 has been stored they send
 * an empty sn.
 */
#include "game/core/server/CConnectServer.h"

#include <cstdarg>
#include <cstdio>

#include "engine/base/Log.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/channel/ppSKDController.h"
#include "game/core/server/HttpPost.h"

namespace {

// The attribute lets the compiler check the arguments against the format; it stands on a
// declaration of its own because GCC does not take it after the parameters of a definition.
int sendPath(const char* format, ...) __attribute__((format(printf, 1, 2)));

int sendPath(const char* format, ...) {
    char path[HttpPost::kPathBufferSize];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(path, sizeof path, format, args);
    va_end(args);
    // vsnprintf returns the length the whole text needs without its NUL, so a length equal to the
    // buffer size is already cut off.
    if (length < 0 || static_cast<size_t>(length) >= sizeof path) {
        engine::log("http path of %d bytes does not fit, not sent", length);
        return 0;
    }
    return HttpPost::getInstance()->send(path, nullptr, nullptr, "td");
}

// The encoded text is a temporary that lives until the calling sendPath expression ends, which is
// why the builders may pass its c_str().
std::string q(const char* value) { return HttpPost::encodeQueryValue(value); }

}  // namespace

CConnectServer* CConnectServer::sharedConnectServer() {
    // Created on the first call and held by pointer, so no destructor runs for it at process exit.
    static CConnectServer* server = new CConnectServer();
    return server;
}

int CConnectServer::create() { return sendPath("/?ac=getsn"); }

int CConnectServer::Register(const char* account, const char* password) {
    return sendPath("/?ac=reg&sn=%s&userid=%s&userpwd=%s", q(m_sn.c_str()).c_str(), q(account).c_str(),
                    q(password).c_str());
}

int CConnectServer::LogIn(const char* account, const char* password) {
    if (g_bPPVersion) {
        ppSKDController::sharedInstance()->loginPressDown();
        return 1;
    }
    const int sent = sendPath("/?ct=info&sn=%s&userid=%s&userpwd=%s", q(m_sn.c_str()).c_str(), q(account).c_str(),
                              q(password).c_str());
    // Kept even when the path did not fit, since HttpPost::reloginNow logs in again with these two
    // texts.
    m_typedAccount = account ? account : "";
    m_typedPassword = password ? password : "";
    return sent;
}

int CConnectServer::InZhengZhanTD(const char* usersn) {
    return sendPath("/?ct=tower&ac=progress&usersn=%s", q(usersn).c_str());
}

int CConnectServer::InGuanKaPeiZhiTD(const char* usersn, int city) {
    return sendPath("/?ct=tower&ac=barrier&usersn=%s&city=%d", q(usersn).c_str(), city);
}

int CConnectServer::InHeroSetTD(const char* usersn, int city) {
    return sendPath("/?ct=tower&ac=huro&usersn=%s&city=%d", q(usersn).c_str(), city);
}

int CConnectServer::InSaveHeroSetTD(const char* usersn, int city, int h1, int h2, int h3, int h4, int h5) {
    return sendPath("/?ct=tower&ac=huro_config&usersn=%s&city=%d&h1=%d&h2=%d&h3=%d&h4=%d&h5=%d", q(usersn).c_str(),
                    city, h1, h2, h3, h4, h5);
}

int CConnectServer::InGetEnemyDataToServerTD(const char* usersn, int lv) {
    return sendPath("/?ct=tower&ac=enemy&usersn=%s&lv=%d", q(usersn).c_str(), lv);
}

int CConnectServer::InGetTowerDataToServerTD(const char* usersn, int lv) {
    return sendPath("/?ct=tower&ac=tower&usersn=%s&lv=%d", q(usersn).c_str(), lv);
}

int CConnectServer::InStartGameTD(const char* usersn, int lv) {
    return sendPath("/?ct=excel&ac=enemy&usersn=%s&lv=%d", q(usersn).c_str(), lv);
}

int CConnectServer::InfastLogIn(const char* sn) { return sendPath("/?ac=quick&sn=%s", q(sn).c_str()); }

int CConnectServer::InGetUserNameToServer(const char* sn, int sex) {
    return sendPath("/?ct=info&ac=auto_uname&sn=%s&sex=%d", q(sn).c_str(), sex);
}

int CConnectServer::InSetUserName(const char* usersn, const char* name, int sex) {
    return sendPath("/?ct=edit&ac=uname&usersn=%s&uname=%s&sex=%d", q(usersn).c_str(), q(name).c_str(), sex);
}

int CConnectServer::InGetGameOverTD(const char* usersn, int lv, int sweep, const char* data) {
    return sendPath("/?ct=tower&ac=success&usersn=%s&lv=%d&sweep=%d&data=%s", q(usersn).c_str(), lv, sweep,
                    q(data).c_str());
}

void CConnectServer::setRegisteredAccount(const std::string& account, const std::string& password) {
    m_registeredAccount = account;
    m_registeredPassword = password;
}

void CConnectServer::resetLoginState() {
    m_loginRecord = lodin_data();
    m_sn.clear();
    m_typedAccount.clear();
    m_typedPassword.clear();
    m_registeredAccount.clear();
    m_registeredPassword.clear();
}
