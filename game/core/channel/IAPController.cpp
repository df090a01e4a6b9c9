/*
 * Logs an App Store purchase request; null texts are logged as empty, because %s must not be given
 * a null pointer.
 */
#include "game/core/channel/IAPController.h"

#include "engine/base/Log.h"

IAPController* IAPController::sharedInstance() {
    static IAPController* controller = new IAPController();
    return controller;
}

int IAPController::init() { return 1; }

void IAPController::buy(int yuan, const char* usersn, const char* productCode) {
    engine::log("app store buy: %d yuan, %s, %s", yuan, usersn ? usersn : "", productCode ? productCode : "");
}
