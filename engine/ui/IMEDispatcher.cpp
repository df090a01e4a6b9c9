/*
 * Keeps one non-owning pointer to the delegate that has the keyboard and passes typed text and
 * backspaces to it. Attaching asks both sides before anything changes, then tells the old delegate
 * and after it the new one.
 */
#include "engine/ui/IMEDispatcher.h"

#include "engine/ui/IMEDelegate.h"

namespace engine {

IMEDispatcher* IMEDispatcher::getInstance() {
    // Never destroyed: delegates may leave it during static destruction.
    static IMEDispatcher* instance = new IMEDispatcher();
    return instance;
}

bool IMEDispatcher::attachDelegateWithIME(IMEDelegate* delegate) {
    if (!delegate) return false;
    if (m_attached == delegate) return true;
    if (m_attached && !m_attached->canDetachWithIME()) return false;
    if (!delegate->canAttachWithIME()) return false;
    if (IMEDelegate* previous = m_attached) {
        // Cleared before the call-back, so the previous delegate already counts as detached while
        // didDetachWithIME runs.
        m_attached = nullptr;
        previous->didDetachWithIME();
    }
    m_attached = delegate;
    delegate->didAttachWithIME();
    return true;
}

bool IMEDispatcher::detachDelegateWithIME(IMEDelegate* delegate) {
    if (!delegate || m_attached != delegate) return false;
    if (!delegate->canDetachWithIME()) return false;
    m_attached = nullptr;
    delegate->didDetachWithIME();
    return true;
}

void IMEDispatcher::removeDelegate(IMEDelegate* delegate) {
    // A delegate that is not the attached one leaves the current attachment alone.
    if (m_attached == delegate) m_attached = nullptr;
}

bool IMEDispatcher::dispatchInsertText(const std::string& text) {
    if (!m_attached) return false;
    m_attached->insertText(text);
    return true;
}

bool IMEDispatcher::dispatchDeleteBackward() {
    if (!m_attached) return false;
    m_attached->deleteBackward();
    return true;
}

std::string IMEDispatcher::getContentText() const { return m_attached ? m_attached->getContentText() : std::string(); }

void IMEDispatcher::reset() {
    // Unlike detachDelegateWithIME, this does not ask canDetachWithIME, so the delegate cannot
    // refuse.
    if (IMEDelegate* attached = m_attached) {
        m_attached = nullptr;
        attached->didDetachWithIME();
    }
}

}  // namespace engine
