#include "game/battle/campaign/SysMenu.h"

#include "engine/base/Log.h"

void SysMenu::showRecv(const char* /*text*/) { engine::log("SysMenu::showRecv: not built yet"); }
