#include "platform/http/HttpClient.h"

// The browser build has its own (HttpClientWeb.cpp).
#ifndef __EMSCRIPTEN__

#include <curl/curl.h>

#include <memory>
#include <string_view>

namespace platform {
namespace {

// curl_global_init must run once before any handle exists; a function-level static gives
// that on first use from any thread, and cleans up at exit.
class CurlGlobal {
public:
    CurlGlobal() : code_(curl_global_init(CURL_GLOBAL_DEFAULT)) {}
    ~CurlGlobal() {
        if (code_ == CURLE_OK) {
            curl_global_cleanup();
        }
    }
    CurlGlobal(const CurlGlobal&) = delete;
    CurlGlobal& operator=(const CurlGlobal&) = delete;

    CURLcode code() const { return code_; }

    static const CurlGlobal& Instance() {
        static const CurlGlobal global;
        return global;
    }

private:
    CURLcode code_;
};

struct CurlEasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;

struct Transfer {
    HttpResponse response;
    StopToken stop;
};

std::string_view TrimOws(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
        s.remove_suffix(1);
    }
    return s;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    transfer->response.body.append(data, size * count);
    return size * count;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    HttpHeaders& headers = transfer->response.headers;
    if (line.starts_with("HTTP/")) {
        // A new status line: an interim or redirect response came before, keep only the last.
        headers.Clear();
    } else if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        headers.AppendToLast(TrimOws(line));
    } else if (size_t colon = line.find(':'); colon != std::string_view::npos) {
        headers.Add(std::string(line.substr(0, colon)),
                    std::string(TrimOws(line.substr(colon + 1))));
    }
    return size * count;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    return transfer->stop.stop_requested() ? 1 : 0;
}

std::string Describe(CURLcode code, const char* detail) {
    std::string text = curl_easy_strerror(code);
    if (detail != nullptr && detail[0] != '\0') {
        std::string_view d = TrimOws(detail);
        text.append(": ").append(d);
    }
    return text;
}

}  // namespace

HttpResult HttpClient::Get(const std::string& url, StopToken stop) const {
    HttpResult result;
    if (CURLcode init = CurlGlobal::Instance().code(); init != CURLE_OK) {
        result.error = Describe(init, "curl_global_init failed");
        return result;
    }
    CurlEasy handle(curl_easy_init());
    if (!handle) {
        result.error = "curl_easy_init failed";
        return result;
    }
    CURL* h = handle.get();
    Transfer transfer;
    transfer.stop = std::move(stop);
    char detail[CURL_ERROR_SIZE] = {};

    // Checked one by one so that an option this libcurl lacks is reported, not ignored.
    CURLcode code = CURLE_OK;
    auto set = [&code](CURLcode c) {
        if (code == CURLE_OK) {
            code = c;
        }
    };
    set(curl_easy_setopt(h, CURLOPT_ERRORBUFFER, detail));
    set(curl_easy_setopt(h, CURLOPT_URL, url.c_str()));
    set(curl_easy_setopt(h, CURLOPT_HTTPGET, 1L));
    set(curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L));
    set(curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L));
    set(curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L));
    // Signals would reach whatever thread runs the request.
    set(curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L));
    if (connectTimeout_.count() > 0) {
        set(curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                             static_cast<long>(connectTimeout_.count())));
    }
    set(curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnBody));
    set(curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer));
    set(curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &OnHeader));
    set(curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer));
    set(curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &OnProgress));
    set(curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer));
    set(curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L));
    if (code != CURLE_OK) {
        result.error = Describe(code, "setting up the request failed");
        return result;
    }

    code = curl_easy_perform(h);
    if (code == CURLE_ABORTED_BY_CALLBACK) {
        result.error = "request cancelled";
        return result;
    }
    if (code != CURLE_OK) {
        result.error = Describe(code, detail);
        return result;
    }
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    transfer.response.status = status;
    result.response = std::move(transfer.response);
    return result;
}

}  // namespace platform

#endif
