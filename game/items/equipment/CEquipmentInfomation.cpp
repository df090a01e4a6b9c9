#include "game/items/equipment/CEquipmentInfomation.h"

#include "engine/base/Log.h"

void CEquipmentInfomation::action(int /*button*/) { engine::log("CEquipmentInfomation::action: not built yet"); }

void CEquipmentInfomation::doConfirm() { engine::log("CEquipmentInfomation::doConfirm: not built yet"); }
