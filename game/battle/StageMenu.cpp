/*
 * Answers two StageMenu calls with a log line and nothing else.
 */
#include "game/battle/StageMenu.h"

#include "engine/base/Log.h"

void StageMenu::showRecv(const char* /*text*/) { engine::log("StageMenu::showRecv: not built yet"); }

void StageMenu::doUseSweepToken() { engine::log("StageMenu::doUseSweepToken: not built yet"); }
