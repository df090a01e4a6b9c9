/*
 * Gives actions default target bookkeeping and stepping that does nothing.
 */
#include "engine/actions/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    // Not retained: the node must outlive its use here.
    m_target = target;
    m_originalTarget = target;
}

void Action::stop() { m_target = nullptr; }

void Action::step(float /*dt*/) {}

void Action::update(float /*t*/) {}

}  // namespace engine
