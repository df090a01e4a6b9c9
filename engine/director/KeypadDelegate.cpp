/*
 * Takes a dying delegate out of the director's dispatcher, so no key reaches it.
 */
#include "engine/director/KeypadDelegate.h"

#include "engine/director/Director.h"
#include "engine/director/KeypadDispatcher.h"

namespace engine {

KeypadDelegate::~KeypadDelegate() { Director::getInstance()->getKeypadDispatcher()->removeDelegate(this); }

}  // namespace engine
