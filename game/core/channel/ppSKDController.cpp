/*
 * Answers the PP channel's calls without a channel: both button hooks do nothing, a purchase is
 * logged, and calls with a result return fixed numbers.
 */
#include "game/core/channel/ppSKDController.h"

#include "engine/base/Log.h"

ppSKDController* ppSKDController::sharedInstance() {
    static ppSKDController* controller = new ppSKDController();
    return controller;
}

int ppSKDController::init() { return 1; }

void ppSKDController::loginPressDown() {}

void ppSKDController::ppCenterPressDown() {}

void ppSKDController::buy(int yuan, int ingots) { engine::log("pp buy: %d yuan, %d ingots", yuan, ingots); }

int ppSKDController::ppSYPPMoneyRequest() { return 0; }
