#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpTransport.h"

namespace engine {

class HttpRequest;
class HttpResponse;

// Asynchronous HTTP client. Transfers run on a single worker thread (started
// by the first send), several at once: at most getMaxTransfers() in all and
// getMaxTransfersPerHost() to one host, each with its own time-outs. Requests
// beyond that wait in order of sending; a host whose slots are all taken
// (say by a server that never answers) only holds up its own requests, and at
// most getMaxWaitingPerHost() of them wait: a further one drops the oldest
// waiting, which fails at once. Every response is handed back through
// MainThreadQueue and delivered on the thread that drains it, in the order
// the transfers completed. Every other call belongs on the main thread too.
class HttpClient {
public:
    static constexpr long kDefaultConnectTimeoutMs = 30000;
    static constexpr long kDefaultReadTimeoutMs = 60000;
    static constexpr size_t kDefaultMaxResponseBodySize = 1024 * 1024;
    static constexpr int kDefaultMaxTransfers = 8;
    static constexpr int kDefaultMaxTransfersPerHost = 4;
    static constexpr int kDefaultMaxWaitingPerHost = 32;

    static HttpClient* getInstance();
    // Stops the worker (an ongoing transfer is aborted), drops every request
    // not yet delivered without calling its handler, and deletes the client.
    static void destroyInstance();

    // Retains the request until its response has been delivered. False for a
    // null request, one that was sent before, or one sent while the client
    // shuts down (from a target released by destroyInstance).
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

    // Limits of the queue (at least 1 each); they apply from the next
    // transfer started or request sent.
    void setMaxTransfers(int count);
    int getMaxTransfers() const { return m_maxTransfers; }
    void setMaxTransfersPerHost(int count);
    int getMaxTransfersPerHost() const { return m_maxPerHost; }
    void setMaxWaitingPerHost(int count);
    int getMaxWaitingPerHost() const { return m_maxWaitingPerHost; }

    // Used for requests sent from now on; null restores the libcurl one.
    void setTransport(std::unique_ptr<HttpTransport> transport);

    // Requests sent whose responses have not yet been handed to the main
    // thread (waiting or in transfer). The host's fast mode waits on it.
    int transfersInFlight() const { return m_inFlight.load(); }

    // Text of a failed response whose body went over the cap.
    static std::string bodyTooLargeError(size_t cap);
    // Text of a request dropped from a full queue of its host.
    static std::string queueFullError(const std::string& host);
    // "scheme://host:port" of a URL, lower case: what the per-host limits count by.
    static std::string hostOf(const std::string& url);

private:
    struct Job {
        uint64_t id = 0;
        HttpRequest* request = nullptr;
        HttpTransport::Transfer transfer;
        std::string host;
        std::shared_ptr<HttpTransport> transport;
    };

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void workerLoop();
    // Moves waiting jobs that have room to m_running and m_toStart; m_mutex held.
    void admit();
    void post(HttpRequest* request, HttpTransport::Outcome outcome, size_t cap);

    long m_connectTimeoutMs = kDefaultConnectTimeoutMs;
    long m_readTimeoutMs = kDefaultReadTimeoutMs;
    size_t m_maxBodySize = kDefaultMaxResponseBodySize;
    std::shared_ptr<HttpTransport> m_transport;
    // Lives as long as the client; deliveries that outlive it find it gone.
    std::shared_ptr<int> m_alive;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    int m_maxTransfers = kDefaultMaxTransfers;
    int m_maxPerHost = kDefaultMaxTransfersPerHost;
    int m_maxWaitingPerHost = kDefaultMaxWaitingPerHost;
    uint64_t m_nextId = 1;
    std::deque<Job> m_waiting;
    std::map<uint64_t, Job> m_running;
    // Jobs of m_running the worker has yet to hand to their transport.
    std::vector<Job*> m_toStart;
    // Transports with transfers under way, to interrupt.
    std::vector<std::shared_ptr<HttpTransport>> m_busyTransports;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_inFlight{0};
    std::thread m_worker;
};

}  // namespace engine
