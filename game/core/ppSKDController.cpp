/*
 * Gives out one shared object, made on first use, whose login call only logs.
 */
#include "game/core/ppSKDController.h"

#include "engine/base/Log.h"

ppSKDController* ppSKDController::sharedInstance() {
    static ppSKDController* controller = new ppSKDController();
    return controller;
}

void ppSKDController::loginPressDown() { engine::log("ppSKDController::loginPressDown: not built yet"); }
