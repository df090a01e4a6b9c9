#include "game/core/channel/ppSKDController.h"

ppSKDController* ppSKDController::sharedInstance() {
    static ppSKDController* controller = new ppSKDController();
    return controller;
}

int ppSKDController::init() { return 1; }

void ppSKDController::loginPressDown() {}

void ppSKDController::ppCenterPressDown() {}

void ppSKDController::buy(int /*yuan*/, int /*ingots*/) {}

int ppSKDController::ppSYPPMoneyRequest() { return 0; }
