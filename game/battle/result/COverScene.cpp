#include "game/battle/result/COverScene.h"

#include "engine/base/Log.h"

void COverScene::showRevc(const char* /*text*/) { engine::log("COverScene::showRevc: not built yet"); }
