#include "engine/net/HttpClient.h"

#include <cstdio>

#include "engine/base/MainThreadQueue.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine {

namespace {

HttpClient* s_instance = nullptr;

}  // namespace

HttpClient* HttpClient::getInstance() {
    if (!s_instance) s_instance = new HttpClient();
    return s_instance;
}

void HttpClient::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

HttpClient::HttpClient() : m_alive(std::make_shared<int>(0)) {}

HttpClient::~HttpClient() {
    std::shared_ptr<HttpTransport> busy;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        busy = m_busyTransport;
    }
    m_wake.notify_all();
    if (busy) busy->interrupt();
    if (m_worker.joinable()) m_worker.join();

    // Requests never started: nothing will deliver them.
    for (Job& job : m_jobs) job.request->release();
    m_jobs.clear();
    m_alive.reset();
}

std::string HttpClient::bodyTooLargeError(size_t cap) {
    char text[96];
    std::snprintf(text, sizeof text, "response body larger than %zu bytes", cap);
    return text;
}

void HttpClient::setTransport(std::unique_ptr<HttpTransport> transport) { m_transport = std::move(transport); }

bool HttpClient::send(HttpRequest* request) {
    if (!request || request->m_sent) return false;
    if (!m_transport) m_transport = std::make_shared<CurlTransport>();

    Job job;
    job.request = request;
    job.transport = m_transport;
    HttpTransport::Transfer& t = job.transfer;
    t.method = request->getRequestType();
    t.url = request->getUrl();
    t.tag = request->getTag();
    t.headers = request->getHeaders();
    t.body = request->getRequestData();
    t.connectTimeoutMs = m_connectTimeoutMs;
    t.readTimeoutMs = m_readTimeoutMs;
    t.maxBodySize = m_maxBodySize;

    request->m_sent = true;
    request->retain();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(job));
        ++m_inFlight;
        if (!m_worker.joinable()) m_worker = std::thread(&HttpClient::workerLoop, this);
    }
    m_wake.notify_one();
    return true;
}

void HttpClient::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping.load() || !m_jobs.empty(); });
            if (m_stopping) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_busyTransport = job.transport;
        }

        HttpTransport::Outcome outcome;
        job.transport->perform(job.transfer, outcome, m_stopping);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_busyTransport.reset();
        }
        // Posted even when stopping: the request is released on the main thread.
        post(job.request, std::move(outcome), job.transfer.maxBodySize);
        --m_inFlight;
    }
}

void HttpClient::post(HttpRequest* request, HttpTransport::Outcome outcome, size_t cap) {
    struct Delivery {
        HttpRequest* request;
        HttpTransport::Outcome outcome;
        size_t cap;
        std::weak_ptr<int> client;
    };
    std::weak_ptr<int> client;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        client = m_alive;
    }
    auto delivery = std::make_shared<Delivery>(Delivery{request, std::move(outcome), cap, client});

    MainThreadQueue::getInstance()->post([delivery] {
        HttpRequest* request = delivery->request;
        if (!delivery->client.expired()) {
            HttpTransport::Outcome& outcome = delivery->outcome;
            auto* response = new HttpResponse(request);
            response->setResponseCode(outcome.statusCode);
            bool ok = outcome.completed;
            std::string error = outcome.error;
            if (outcome.body.size() > delivery->cap) {
                outcome.body.resize(delivery->cap);
                ok = false;
                error = bodyTooLargeError(delivery->cap);
            } else if (ok && (outcome.statusCode < 200 || outcome.statusCode > 299)) {
                ok = false;
                char text[32];
                std::snprintf(text, sizeof text, "HTTP status %ld", outcome.statusCode);
                error = text;
            } else if (!ok && error.empty()) {
                error = "transfer failed";
            }
            response->setSucceed(ok);
            response->setErrorBuffer(ok ? std::string() : error);
            response->setResponseData(std::move(outcome.body));

            request->deliver(response);
            response->release();
        }
        request->releaseTarget();
        request->release();
    });
}

}  // namespace engine
