#include "game/battle/scene/GameLayer.h"

#include "engine/base/Log.h"

void GameLayer::showRecv(const char* /*text*/) { engine::log("GameLayer::showRecv: not built yet"); }
