/*
 * Holds a request's body and reply handlers, and owns one reference to the target until it is
 * replaced, delivered to or destroyed.
 */
#include "engine/net/HttpRequest.h"

namespace engine {

HttpRequest::~HttpRequest() { releaseTarget(); }

void HttpRequest::setRequestData(const char* data, size_t length) {
    if (data && length > 0) {
        m_data.assign(data, data + length);
    } else {
        m_data.clear();
    }
}

void HttpRequest::setResponseCallback(Ref* target, SEL_HttpResponse selector) {
    if (!target || !selector) {
        releaseTarget();
        return;
    }
    // Retained before the old one is released, as both may be the same object on its last
    // reference.
    target->retain();
    releaseTarget();
    m_target = target;
    m_selector = selector;
}

void HttpRequest::deliver(HttpResponse* response) {
    if (m_target && m_selector) (m_target->*m_selector)(nullptr, response);
    if (m_callback) m_callback(response);
}

void HttpRequest::releaseTarget() {
    // Cleared before the release, which may destroy the target and re-enter here.
    Ref* target = m_target;
    m_target = nullptr;
    m_selector = nullptr;
    if (target) target->release();
}

}  // namespace engine
