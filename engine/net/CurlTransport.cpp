/*
 * Runs HTTP transfers side by side on one libcurl multi handle. start() turns a request into an
 * easy handle with an Active record, run() moves the transfers on by a step, and finish() turns an
 * ended one into an entry of the caller's list. As data arrives, the callbacks in Active fill its
 * record and apply the body cap and the length check. Transfers progress only inside run(), so the
 * caller has to keep calling it; interrupt() cuts short the wait in there.
 */
#include "engine/net/CurlTransport.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>

namespace engine {

namespace {

// Idle connections kept for reuse.
constexpr long kIdleConnections = 8;

// The Content-Length fields of one response: each a decimal number (or a
// list of equal ones, "42, 42"), all of them the same.
struct LengthFields {
    bool seen = false;
    uint64_t value = 0;
    std::string error;

    // Quotes at most 40 bytes of the server's text for an error message, with '?' for anything
    // outside printable ASCII.
    static std::string shown(const char* text, size_t size) {
        std::string out;
        for (size_t i = 0; i < size && out.size() < 40; ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            out += (c >= 0x20 && c < 0x7f) ? char(c) : '?';
        }
        return out;
    }

    // False once the fields cannot frame a body.
    bool add(const char* text, size_t size) {
        while (size > 0 && (*text == ' ' || *text == '\t')) ++text, --size;
        while (size > 0 && (text[size - 1] == ' ' || text[size - 1] == '\t')) --size;
        size_t pos = 0;
        bool any = false;
        // The <= lets an empty item be examined too: an empty value enters the loop once, and
        // "42," (size 3) enters again at pos 3, so both are malformed. For "42, 42" pos goes 0, 3,
        // 7 and stops past size 6.
        while (pos <= size) {
            size_t end = pos;
            while (end < size && text[end] != ',') ++end;
            size_t first = pos;
            size_t last = end;
            while (first < last && (text[first] == ' ' || text[first] == '\t')) ++first;
            while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
            uint64_t number = 0;
            bool ok = first < last;
            for (size_t i = first; ok && i < last; ++i) {
                // A character below '0' wraps to a huge unsigned value, so the single test against
                // 9 rejects it as well.
                const unsigned digit = static_cast<unsigned char>(text[i]) - '0';
                // Tested before multiplying, so number cannot pass INT64_MAX, 9223372036854775807.
                // After 922337203685477580 a digit 7 still fits, while for a digit 8 the quotient
                // drops to 922337203685477579 and the item is refused.
                if (digit > 9 || number > (uint64_t(INT64_MAX) - digit) / 10) {
                    ok = false;
                } else {
                    number = number * 10 + digit;
                }
            }
            if (!ok) {
                error = "malformed Content-Length: \"" + shown(text, size) + "\"";
                return false;
            }
            // Compares items within one field and, as value outlives the call, repeated fields of
            // the same response.
            if (seen && number != value) {
                error = "conflicting Content-Length: " + std::to_string(value) + " and " + std::to_string(number);
                return false;
            }
            seen = true;
            value = number;
            any = true;
            pos = end + 1;
        }
        return any;
    }
};

// Only the text is lowered, so prefix must be in lower case. The text needs no terminating null,
// which libcurl does not promise for header data.
bool startsWithNoCase(const char* text, size_t size, const char* prefix) {
    const size_t length = std::strlen(prefix);
    if (size < length) return false;
    for (size_t i = 0; i < length; ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// One transfer's state. The easy handle holds raw pointers to this object and its errorText, so it
// lives behind a unique_ptr: handing over ownership leaves its address unchanged.
struct CurlTransport::Active {
    uint64_t id = 0;
    Transfer transfer;
    Outcome outcome;
    bool overCap = false;
    LengthFields length;
    char errorText[CURL_ERROR_SIZE] = {0};
    // libcurl uses this list without copying it, so it is freed only after the easy handle is
    // cleaned up.
    curl_slist* headers = nullptr;

    // With a cap of 10 the limit is 11. If 8 bytes are held and 5 arrive, 3 are kept and the 0
    // returned makes libcurl fail the transfer. If just 3 arrive, they fit and the transfer goes
    // on, but the 11 bytes still show the client an overrun.
    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Active*>(user);
        const size_t bytes = size * count;
        std::vector<char>& body = self->outcome.body;
        // Keep one byte past the cap so the client can see the overrun, then stop.
        const size_t limit = self->transfer.maxBodySize + 1;
        const size_t room = body.size() < limit ? limit - body.size() : 0;
        if (bytes > room) {
            body.insert(body.end(), data, data + room);
            self->overCap = true;
            return 0;
        }
        body.insert(body.end(), data, data + bytes);
        return bytes;
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Active*>(user);
        const size_t bytes = size * count;
        if (startsWithNoCase(data, bytes, "http/")) {
            self->length = LengthFields();  // a new response (after an interim 1xx)
        } else if (startsWithNoCase(data, bytes, "content-length:")) {
            const size_t name = std::strlen("content-length:");
            size_t end = bytes;
            while (end > name && (data[end - 1] == '\r' || data[end - 1] == '\n')) --end;
            // A count other than bytes ends the transfer with a write error; finish() reports
            // length.error in its place.
            if (!self->length.add(data + name, end - name)) return 0;
        }
        return bytes;
    }
};

CurlTransport::CurlTransport() {
    initCurlOnce();
    m_multi = curl_multi_init();
    if (m_multi) curl_multi_setopt(m_multi, CURLMOPT_MAXCONNECTS, kIdleConnections);
}

// Each easy handle leaves the multi handle before its cleanup, and the records it points into go
// afterwards. The multi handle goes last.
CurlTransport::~CurlTransport() {
    for (auto& entry : m_active) {
        curl_multi_remove_handle(m_multi, entry.first);
        curl_easy_cleanup(entry.first);
        curl_slist_free_all(entry.second->headers);
    }
    m_active.clear();
    if (m_multi) curl_multi_cleanup(m_multi);
}

// Meant for other threads: it ends a curl_multi_poll under way, or makes the next one return at
// once.
void CurlTransport::interrupt() {
    if (m_multi) curl_multi_wakeup(m_multi);
}

// Never reports failure directly: the transfer ends up either in m_active or in m_failedToStart,
// and run() gives an outcome for both.
void CurlTransport::start(uint64_t id, const Transfer& transfer) {
    auto active = std::make_unique<Active>();
    active->id = id;
    active->transfer = transfer;
    CURL* easy = m_multi ? curl_easy_init() : nullptr;
    if (!easy) {
        // Reported by the next run(), like any other failure.
        active->outcome.error = "could not start the transfer";
        m_failedToStart.push_back(std::move(active));
        return;
    }
    Active& a = *active;
    for (const std::string& line : transfer.headers) a.headers = curl_slist_append(a.headers, line.c_str());

    curl_easy_setopt(easy, CURLOPT_URL, a.transfer.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for time-outs, which is unsafe with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, a.transfer.connectTimeoutMs);
    // This limits the whole transfer, connecting included, not the gap between two reads.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, a.transfer.readTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, a.errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Active::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &a);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Active::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &a);
    if (a.headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, a.headers);
    if (a.transfer.method == HttpRequest::Type::POST) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // Must be set before COPYPOSTFIELDS, which copies that many bytes; without a size it would
        // stop at the first null byte.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(a.transfer.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, a.transfer.body.empty() ? "" : a.transfer.body.data());
    }
    if (curl_multi_add_handle(m_multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        curl_slist_free_all(a.headers);
        a.headers = nullptr;
        a.outcome.error = "could not start the transfer";
        m_failedToStart.push_back(std::move(active));
        return;
    }
    m_active[easy] = std::move(active);
}

// Takes the transfer out of m_active before anything else, so loops that call this until the map
// is empty do end. The code is passed by value because removing the handle invalidates the libcurl
// message it came from.
void CurlTransport::finish(CURL* easy, int code, bool cancelled, std::vector<Finished>& finished) {
    auto found = m_active.find(easy);
    if (found == m_active.end()) return;
    std::unique_ptr<Active> active = std::move(found->second);
    m_active.erase(found);
    curl_multi_remove_handle(m_multi, easy);

    Outcome& outcome = active->outcome;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    outcome.statusCode = status;
    // The specific causes come before libcurl's text: a bad length or an overrun stops the
    // transfer from a callback, and libcurl would report just a write error.
    if (!active->length.error.empty()) {
        outcome.error = active->length.error;
    } else if (code == CURLE_OK && !cancelled) {
        outcome.completed = true;
    } else if (active->overCap) {
        outcome.error = "response body too large";
    } else if (cancelled) {
        outcome.error = "transfer cancelled";
    } else {
        outcome.error = active->errorText[0] ? active->errorText : curl_easy_strerror(CURLcode(code));
    }
    curl_easy_cleanup(easy);
    curl_slist_free_all(active->headers);
    finished.push_back(Finished{active->id, std::move(outcome)});
}

// Appends to finished without clearing it. Transfers that failed to start are reported first, even
// when cancelled or when nothing else is active.
void CurlTransport::run(int waitMs, const std::atomic<bool>& cancelled, std::vector<Finished>& finished) {
    for (std::unique_ptr<Active>& active : m_failedToStart) {
        finished.push_back(Finished{active->id, std::move(active->outcome)});
    }
    m_failedToStart.clear();

    const auto collect = [&] {
        int running = 0;
        if (curl_multi_perform(m_multi, &running) != CURLM_OK) return false;
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
            if (message->msg == CURLMSG_DONE) finish(message->easy_handle, message->data.result, false, finished);
        }
        return true;
    };

    if (m_active.empty()) return;
    if (!cancelled.load()) {
        const size_t before = finished.size();
        bool ok = collect();
        // Waits only if the first pass ended nothing, so a finished transfer is handed back
        // without delay. The wait ends on socket activity, on a wakeup or after waitMs, and the
        // second pass picks up what arrived.
        if (ok && !m_active.empty() && finished.size() == before && !cancelled.load()) {
            curl_multi_poll(m_multi, nullptr, 0, waitMs, nullptr);
            ok = collect();
        }
        while (!ok && !m_active.empty()) finish(m_active.begin()->first, CURLE_FAILED_INIT, false, finished);
    }
    // Read again after the wait, so a cancel that came during it ends the remaining transfers in
    // this same call.
    if (cancelled.load()) {
        while (!m_active.empty()) finish(m_active.begin()->first, CURLE_ABORTED_BY_CALLBACK, true, finished);
    }
}

// interrupt() wakes this object's multi handle, not the local one, so here a cancel may go
// unnoticed for up to the 200 ms of one wait.
void CurlTransport::perform(const Transfer& transfer, Outcome& outcome, const std::atomic<bool>& cancelled) {
    CurlTransport single;
    single.start(0, transfer);
    std::vector<Finished> finished;
    while (finished.empty()) single.run(200, cancelled, finished);
    outcome = std::move(finished.front().outcome);
}

}  // namespace engine
