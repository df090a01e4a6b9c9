/*
 * Gives BaseData an empty constructor and destructor, defined out of line.
 */
#include "battle/BaseData.h"

BaseData::BaseData() {}

BaseData::~BaseData() {}
