#include "game/battle/campaign/CHeroSetingScene.h"

#include "engine/base/Log.h"

void CHeroSetingScene::showRecv(const char* /*text*/) { engine::log("CHeroSetingScene::showRecv: not built yet"); }
