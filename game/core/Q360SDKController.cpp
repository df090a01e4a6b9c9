/*
 * Hands out a single controller whose other methods write a log line and do nothing more with
 * their arguments.
 */
#include "game/core/Q360SDKController.h"

#include "engine/base/Log.h"

Q360SDKController* Q360SDKController::getInstance() {
    // Made on the first call and never deleted, so the pointer stays valid until the process ends.
    static Q360SDKController* controller = new Q360SDKController();
    return controller;
}

void Q360SDKController::logInGame() { engine::log("Q360SDKController::logInGame: not built yet"); }

void Q360SDKController::pay(const char*, const char*, const char*, const char*, const char*) {
    engine::log("Q360SDKController::pay: not built yet");
}

void Q360SDKController::setUSerID(const char*) { engine::log("Q360SDKController::setUSerID: not built yet"); }

const char* Q360SDKController::getUserID() const {
    engine::log("Q360SDKController::getUserID: not built yet");
    return "";
}
