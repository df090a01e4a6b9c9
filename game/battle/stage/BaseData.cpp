/*
 * Defines a constructor and a destructor that do nothing.
 */
#include "game/battle/stage/BaseData.h"

BaseData::BaseData() {}

BaseData::~BaseData() {}
