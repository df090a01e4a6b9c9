/*
 * Runs a stored callback with the action's current node and a caller's pointer, which is passed
 * through untouched.
 */
#include "engine/actions/CallFuncND.h"

namespace engine {

// The action neither copies nor frees data, so the caller must keep it valid until the callback
// has run.
CallFuncND* CallFuncND::create(Ref* selectorTarget, SEL_CallFuncND selector, void* data) {
    CallFuncND* action = new CallFuncND();
    action->m_selectorTarget = selectorTarget;
    action->m_selector = selector;
    action->m_data = data;
    action->autorelease();
    return action;
}

CallFuncND* CallFuncND::create(const Function& function, void* data) {
    CallFuncND* action = new CallFuncND();
    action->m_function = function;
    action->m_data = data;
    action->autorelease();
    return action;
}

void CallFuncND::update(float /*t*/) {
    if (m_selectorTarget && m_selector) {
        (m_selectorTarget.get()->*m_selector)(m_target, m_data);
    } else if (m_function) {
        m_function(m_target, m_data);
    }
}

// The copy shares the same data pointer, so that memory must outlast both actions' calls.
ActionInstant* CallFuncND::reverse() {
    CallFuncND* copy = new CallFuncND();
    copy->m_selectorTarget = m_selectorTarget;
    copy->m_selector = m_selector;
    copy->m_function = m_function;
    copy->m_data = m_data;
    copy->autorelease();
    return copy;
}

}  // namespace engine
