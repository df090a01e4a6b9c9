#include "engine/net/CurlTransport.h"

#include <curl/curl.h>

#include <mutex>

namespace engine {

namespace {

struct TransferState {
    const HttpTransport::Transfer* transfer;
    HttpTransport::Outcome* outcome;
    const std::atomic<bool>* cancelled;
    bool overCap = false;
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<TransferState*>(user);
    const size_t length = size * count;
    std::vector<char>& body = state->outcome->body;
    // Keep one byte past the cap so the client can see the overrun, then stop.
    const size_t limit = state->transfer->maxBodySize + 1;
    const size_t room = body.size() < limit ? limit - body.size() : 0;
    if (length > room) {
        body.insert(body.end(), data, data + room);
        state->overCap = true;
        return 0;
    }
    body.insert(body.end(), data, data + length);
    return length;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* state = static_cast<TransferState*>(user);
    return state->cancelled->load() ? 1 : 0;
}

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

CurlTransport::CurlTransport() {
    initCurlOnce();
    m_multi = curl_multi_init();
}

CurlTransport::~CurlTransport() {
    if (m_multi) curl_multi_cleanup(m_multi);
}

void CurlTransport::interrupt() {
    if (m_multi) curl_multi_wakeup(m_multi);
}

void CurlTransport::perform(const Transfer& transfer, Outcome& outcome, const std::atomic<bool>& cancelled) {
    outcome = Outcome();
    CURL* easy = m_multi ? curl_easy_init() : nullptr;
    if (!easy) {
        outcome.error = "could not start the transfer";
        return;
    }

    TransferState state{&transfer, &outcome, &cancelled};
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_slist* headers = nullptr;
    for (const std::string& line : transfer.headers) headers = curl_slist_append(headers, line.c_str());

    curl_easy_setopt(easy, CURLOPT_URL, transfer.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, transfer.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, transfer.readTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &state);
    if (headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    if (transfer.method == HttpRequest::Type::POST) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, transfer.body.empty() ? "" : transfer.body.data());
    }

    CURLcode code = CURLE_OK;
    bool finished = false;
    if (curl_multi_add_handle(m_multi, easy) != CURLM_OK) {
        code = CURLE_FAILED_INIT;
        finished = true;
    }
    while (!finished) {
        int running = 0;
        if (curl_multi_perform(m_multi, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
                code = message->data.result;
                finished = true;
            }
        }
        if (finished) break;
        if (cancelled.load()) {
            code = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        curl_multi_poll(m_multi, nullptr, 0, 200, nullptr);
    }
    curl_multi_remove_handle(m_multi, easy);

    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    outcome.statusCode = status;
    if (code == CURLE_OK) {
        outcome.completed = true;
    } else if (state.overCap) {
        outcome.error = "response body too large";
    } else if (cancelled.load()) {
        outcome.error = "transfer cancelled";
    } else {
        outcome.error = errorText[0] ? errorText : curl_easy_strerror(code);
    }

    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
}

}  // namespace engine
