/*
 * Queues requests from the main thread, runs them on one worker thread and brings the results back
 * through MainThreadQueue. send() copies the request into a Job, which admit() moves from
 * m_waiting to m_running once the limits allow; workerLoop() then starts it, drives its transport
 * and hands the outcome to post(). m_mutex guards the job lists and limits shared by both threads.
 * The retain taken in send() is matched by one release on the main thread, whether the request is
 * answered, dropped or abandoned at shutdown.
 */
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <cctype>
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
    // A target released during the shutdown may call back in; the client it
    // finds refuses requests and is deleted once.
    if (!s_instance || s_instance->m_stopping) return;
    delete s_instance;
    s_instance = nullptr;
}

HttpClient::HttpClient() : m_alive(std::make_shared<int>(0)) {}

HttpClient::~HttpClient() {
    std::vector<std::shared_ptr<HttpTransport>> busy;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the lock so the worker cannot miss it between testing its wait condition and
        // going to sleep. It is also the cancel flag given to run(), so running transfers end
        // early and the join returns.
        m_stopping = true;
        busy = m_busyTransports;
    }
    m_wake.notify_all();
    for (const std::shared_ptr<HttpTransport>& transport : busy) transport->interrupt();
    if (m_worker.joinable()) m_worker.join();

    // Requests never started: nothing will deliver them. Their targets may
    // go with them.
    std::deque<Job> waiting;
    // Emptied into a local first, since a release can destroy a target whose code calls back into
    // this client.
    waiting.swap(m_waiting);
    for (Job& job : waiting) job.request->release();
    // Deliveries still in the main thread's queue now find their weak_ptr expired: they skip the
    // handler but still release target and request.
    m_alive.reset();
}

std::string HttpClient::bodyTooLargeError(size_t cap) {
    char text[96];
    std::snprintf(text, sizeof text, "response body larger than %zu bytes", cap);
    return text;
}

std::string HttpClient::queueFullError(const std::string& host) {
    return "request dropped: too many requests waiting for " + host;
}

std::string HttpClient::hostOf(const std::string& url) {
    const size_t scheme = url.find("://");
    const size_t begin = scheme == std::string::npos ? 0 : scheme + 3;
    size_t end = url.find_first_of("/?#", begin);
    if (end == std::string::npos) end = url.size();
    size_t hostBegin = begin;
    for (size_t i = begin; i < end; ++i) {
        if (url[i] == '@') hostBegin = i + 1;  // past any user name and password
    }
    std::string host = url.substr(0, begin) + url.substr(hostBegin, end - hostBegin);
    for (char& c : host) c = char(std::tolower(static_cast<unsigned char>(c)));
    return host;
}

void HttpClient::setMaxTransfers(int count) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // With 0 nothing would be admitted, and the worker, which does not sleep while m_waiting has
    // entries, would spin.
    m_maxTransfers = std::max(1, count);
}

void HttpClient::setMaxTransfersPerHost(int count) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_maxPerHost = std::max(1, count);
}

void HttpClient::setMaxWaitingPerHost(int count) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_maxWaitingPerHost = std::max(1, count);
}

// Each job shares ownership of its transport, so a replaced one lives on until its last job is
// done. After null, the next send() creates a CurlTransport.
void HttpClient::setTransport(std::unique_ptr<HttpTransport> transport) { m_transport = std::move(transport); }

bool HttpClient::send(HttpRequest* request) {
    if (!request || request->m_sent || m_stopping) return false;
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
    job.host = hostOf(t.url);

    request->m_sent = true;
    // Taken before the job becomes visible to the worker, which could otherwise finish it first.
    request->retain();
    Job dropped;
    std::vector<std::shared_ptr<HttpTransport>> busy;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        job.id = m_nextId++;
        const std::string host = job.host;
        m_waiting.push_back(std::move(job));
        ++m_inFlight;
        // Admitting before counting means that a request which gets a slot at once does not count
        // as waiting.
        if (!m_stopping) admit();
        // A full queue for this host lets its oldest waiting request go.
        int waitingForHost = 0;
        auto oldest = m_waiting.end();
        for (auto it = m_waiting.begin(); it != m_waiting.end(); ++it) {
            if (it->host != host) continue;
            if (oldest == m_waiting.end()) oldest = it;
            ++waitingForHost;
        }
        // The count includes the new request: with a limit of 32, the 33rd one waiting pushes out
        // the first.
        if (waitingForHost > m_maxWaitingPerHost) {
            dropped = std::move(*oldest);
            m_waiting.erase(oldest);
        }
        busy = m_busyTransports;
        if (!m_worker.joinable()) m_worker = std::thread(&HttpClient::workerLoop, this);
    }
    if (dropped.request) {
        HttpTransport::Outcome outcome;
        outcome.error = queueFullError(dropped.host);
        post(dropped.request, std::move(outcome), dropped.transfer.maxBodySize);
        // Lowered only after post(), so when transfersInFlight() reads 0 the outcomes are already
        // in the main thread's queue.
        --m_inFlight;
    }
    m_wake.notify_one();
    // The worker may be waiting inside run() rather than on m_wake; this brings it back to start
    // the new job.
    for (const std::shared_ptr<HttpTransport>& transport : busy) transport->interrupt();
    return true;
}

void HttpClient::admit() {
    std::map<std::string, int> perHost;
    std::map<HttpTransport*, size_t> perTransport;
    for (const auto& entry : m_running) {
        ++perHost[entry.second.host];
        ++perTransport[entry.second.transport.get()];
    }
    for (auto it = m_waiting.begin(); it != m_waiting.end() && m_running.size() < size_t(m_maxTransfers);) {
        HttpTransport* transport = it->transport.get();
        // A job without room is stepped over, not waited for. With 4 per host, a fifth request to
        // one host stays put while a later one to another host goes ahead.
        if (perHost[it->host] >= m_maxPerHost || perTransport[transport] >= transport->maxConcurrent()) {
            ++it;
            continue;
        }
        ++perHost[it->host];
        ++perTransport[transport];
        const uint64_t id = it->id;
        // std::map keeps its elements in place, so the pointer in m_toStart stays valid while
        // other jobs come and go.
        Job& job = m_running[id] = std::move(*it);
        m_toStart.push_back(&job);
        it = m_waiting.erase(it);
    }
}

void HttpClient::workerLoop() {
    std::vector<Job*> started;
    std::vector<HttpTransport::Finished> finished;
    for (;;) {
        started.clear();
        std::vector<std::shared_ptr<HttpTransport>> busy;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_stopping) admit();
            started.swap(m_toStart);
            if (m_running.empty()) {
                m_busyTransports.clear();
                // Reached only when m_running is empty, so even at shutdown each running job has
                // been posted before the thread ends.
                if (m_stopping) return;
                m_wake.wait(lock, [this] { return m_stopping.load() || !m_toStart.empty() || !m_waiting.empty(); });
                continue;
            }
            for (const auto& entry : m_running) {
                const std::shared_ptr<HttpTransport>& transport = entry.second.transport;
                if (std::find(busy.begin(), busy.end(), transport) == busy.end()) busy.push_back(transport);
            }
            // Published before the transports run, so send() and the destructor can interrupt
            // them. The shared pointers in busy keep them alive without the lock.
            m_busyTransports = busy;
        }
        // A job's transfer and transport stay as they are while it runs; the
        // main thread only adds other entries to m_running.
        for (Job* job : started) job->transport->start(job->id, job->transfer);

        // A transport that runs alone may wait; several take turns quickly.
        const int waitMs = busy.size() > 1 ? 5 : 100;
        for (const std::shared_ptr<HttpTransport>& transport : busy) {
            finished.clear();
            transport->run(waitMs, m_stopping, finished);
            for (HttpTransport::Finished& done : finished) {
                Job job;
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    auto found = m_running.find(done.id);
                    if (found == m_running.end()) continue;
                    job = std::move(found->second);
                    m_running.erase(found);
                }
                // Posted even when stopping: the request is released on the main thread.
                post(job.request, std::move(done.outcome), job.transfer.maxBodySize);
                --m_inFlight;
            }
        }
    }
}

// Called by the worker for ended transfers and by send() for dropped ones. The queued closure
// refers to the shared Delivery and never to the client, so it can outlive it, even if a handler
// destroys the client.
void HttpClient::post(HttpRequest* request, HttpTransport::Outcome outcome, size_t cap) {
    struct Delivery {
        HttpRequest* request;
        HttpTransport::Outcome outcome;
        size_t cap;
        std::weak_ptr<int> client;
    };
    // m_alive changes only once the worker has stopped.
    std::weak_ptr<int> client = m_alive;
    auto delivery = std::make_shared<Delivery>(Delivery{request, std::move(outcome), cap, client});

    MainThreadQueue::getInstance()->post([delivery] {
        HttpRequest* request = delivery->request;
        if (!delivery->client.expired()) {
            HttpTransport::Outcome& outcome = delivery->outcome;
            auto* response = new HttpResponse(request);
            response->setResponseCode(outcome.statusCode);
            bool ok = outcome.completed;
            std::string error = outcome.error;
            // Checked first, so an overrun hides the status and the transport's own error. With a
            // cap of 1048576, the 1048577 bytes a transport may keep are cut back by one and the
            // response fails.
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
        // Done explicitly because others may still hold the request, such as a handler that kept
        // the response; the target must not stay retained with it.
        request->releaseTarget();
        request->release();
    });
}

}  // namespace engine
