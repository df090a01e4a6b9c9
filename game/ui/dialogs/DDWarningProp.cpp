/*
 * Defines the listener's virtual destructor, so deleting through the base also destroys the
 * derived part.
 */
#include "game/ui/dialogs/DDWarningProp.h"

DDWarningProp::~DDWarningProp() = default;
