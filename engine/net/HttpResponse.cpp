/*
 * Retains the request for the response's lifetime, so a handler that keeps the response can still
 * read its tag.
 */
#include "engine/net/HttpResponse.h"

#include "engine/net/HttpRequest.h"

namespace engine {

HttpResponse::HttpResponse(HttpRequest* request) : m_request(request) {
    if (m_request) m_request->retain();
}

HttpResponse::~HttpResponse() {
    if (m_request) m_request->release();
}

const char* HttpResponse::getTag() const { return m_request ? m_request->getTag() : ""; }

}  // namespace engine
