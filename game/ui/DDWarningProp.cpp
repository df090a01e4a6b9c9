/*
 * Defines the DDWarningProp destructor out of line with the default body.
 */
#include "ui/DDWarningProp.h"

DDWarningProp::~DDWarningProp() = default;
