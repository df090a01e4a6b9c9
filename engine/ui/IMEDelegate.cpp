/*
 * Routes each delegate's attach, detach and attached query to the shared dispatcher, which alone
 * holds the attached pointer, so the destructor has to clear it there.
 */
#include "engine/ui/IMEDelegate.h"

#include "engine/ui/IMEDispatcher.h"

namespace engine {

IMEDelegate::~IMEDelegate() { IMEDispatcher::getInstance()->removeDelegate(this); }

bool IMEDelegate::attachWithIME() { return IMEDispatcher::getInstance()->attachDelegateWithIME(this); }

bool IMEDelegate::detachWithIME() { return IMEDispatcher::getInstance()->detachDelegateWithIME(this); }

bool IMEDelegate::isAttachedWithIME() const { return IMEDispatcher::getInstance()->getAttachedDelegate() == this; }

}  // namespace engine
