/*
 * Gives the touch call-backs defaults that do nothing, so a delegate overrides just those it
 * needs, and unregisters the delegate on destruction.
 */
#include "engine/director/TouchDelegate.h"

#include "engine/director/Director.h"
#include "engine/director/TouchDispatcher.h"

namespace engine {

TouchDelegate::~TouchDelegate() { Director::getInstance()->getTouchDispatcher()->removeDelegate(this); }

// Claims nothing, so a targeted delegate without its own version gets no moves or ends either.
bool TouchDelegate::ccTouchBegan(Touch* /*touch*/) { return false; }
void TouchDelegate::ccTouchMoved(Touch* /*touch*/) {}
void TouchDelegate::ccTouchEnded(Touch* /*touch*/) {}
void TouchDelegate::ccTouchCancelled(Touch* /*touch*/) {}

void TouchDelegate::ccTouchesBegan(const std::vector<Touch*>& /*touches*/) {}
void TouchDelegate::ccTouchesMoved(const std::vector<Touch*>& /*touches*/) {}
void TouchDelegate::ccTouchesEnded(const std::vector<Touch*>& /*touches*/) {}
void TouchDelegate::ccTouchesCancelled(const std::vector<Touch*>& /*touches*/) {}

}  // namespace engine
