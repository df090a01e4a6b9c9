#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/net/HttpTransport.h"

namespace engine {

class HttpRequest;
class HttpResponse;

// Asynchronous HTTP client. Requests are performed one after another on a
// single worker thread (started by the first send); every response is handed
// back through MainThreadQueue and delivered on the thread that drains it, in
// the order the transfers completed. Every other call belongs on the main
// thread too.
class HttpClient {
public:
    static constexpr long kDefaultConnectTimeoutMs = 30000;
    static constexpr long kDefaultReadTimeoutMs = 60000;
    static constexpr size_t kDefaultMaxResponseBodySize = 1024 * 1024;

    static HttpClient* getInstance();
    // Stops the worker (an ongoing transfer is aborted), drops every request
    // not yet delivered without calling its handler, and deletes the client.
    static void destroyInstance();

    // Retains the request until its response has been delivered. False for a
    // null request or one that was sent before.
    bool send(HttpRequest* request);

    // Whole seconds, as the game sets them; the Millis forms for finer steps.
    // 0 means no limit.
    void setTimeoutForConnect(int seconds) { m_connectTimeoutMs = seconds * 1000L; }
    int getTimeoutForConnect() const { return static_cast<int>(m_connectTimeoutMs / 1000); }
    void setTimeoutForRead(int seconds) { m_readTimeoutMs = seconds * 1000L; }
    int getTimeoutForRead() const { return static_cast<int>(m_readTimeoutMs / 1000); }
    void setTimeoutForConnectMillis(long ms) { m_connectTimeoutMs = ms; }
    long getTimeoutForConnectMillis() const { return m_connectTimeoutMs; }
    // Limit on the whole transfer once it has started.
    void setTimeoutForReadMillis(long ms) { m_readTimeoutMs = ms; }
    long getTimeoutForReadMillis() const { return m_readTimeoutMs; }

    // A longer body is cut to this size and its response fails.
    void setMaxResponseBodySize(size_t bytes) { m_maxBodySize = bytes; }
    size_t getMaxResponseBodySize() const { return m_maxBodySize; }

    // Used for requests sent from now on; null restores the libcurl one.
    void setTransport(std::unique_ptr<HttpTransport> transport);

    // Requests sent whose responses have not yet been handed to the main
    // thread (waiting or in transfer). The host's fast mode waits on it.
    int transfersInFlight() const { return m_inFlight.load(); }

    // Text of a failed response whose body went over the cap.
    static std::string bodyTooLargeError(size_t cap);

private:
    struct Job {
        HttpRequest* request = nullptr;
        HttpTransport::Transfer transfer;
        std::shared_ptr<HttpTransport> transport;
    };

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void workerLoop();
    void post(HttpRequest* request, HttpTransport::Outcome outcome, size_t cap);

    long m_connectTimeoutMs = kDefaultConnectTimeoutMs;
    long m_readTimeoutMs = kDefaultReadTimeoutMs;
    size_t m_maxBodySize = kDefaultMaxResponseBodySize;
    std::shared_ptr<HttpTransport> m_transport;
    // Lives as long as the client; deliveries that outlive it find it gone.
    std::shared_ptr<int> m_alive;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::shared_ptr<HttpTransport> m_busyTransport;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_inFlight{0};
    std::thread m_worker;
};

}  // namespace engine
