#include "game/items/gems/CMosaicMenu.h"

#include "engine/base/Log.h"

void CMosaicMenu::doConfirm() { engine::log("CMosaicMenu::doConfirm: not built yet"); }
