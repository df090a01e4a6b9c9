/*
 * Runs a stored callback with the action's current node as its argument; the node comes from
 * m_target at call time, not from creation.
 */
#include "engine/actions/CallFuncN.h"

namespace engine {

CallFuncN* CallFuncN::create(Ref* selectorTarget, SEL_CallFuncN selector) {
    CallFuncN* action = new CallFuncN();
    action->m_selectorTarget = selectorTarget;
    action->m_selector = selector;
    action->autorelease();
    return action;
}

CallFuncN* CallFuncN::create(const Function& function) {
    CallFuncN* action = new CallFuncN();
    action->m_function = function;
    action->autorelease();
    return action;
}

// A selector with its target takes precedence over the function; with neither, the step has no
// effect.
void CallFuncN::update(float /*t*/) {
    if (m_selectorTarget && m_selector) {
        (m_selectorTarget.get()->*m_selector)(m_target);
    } else if (m_function) {
        m_function(m_target);
    }
}

// The copy takes the callback but not the node, which it gets when started.
ActionInstant* CallFuncN::reverse() {
    CallFuncN* copy = new CallFuncN();
    copy->m_selectorTarget = m_selectorTarget;
    copy->m_selector = m_selector;
    copy->m_function = m_function;
    copy->autorelease();
    return copy;
}

}  // namespace engine
