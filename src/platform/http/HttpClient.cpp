/*
 * Runs a blocking GET through a libcurl that is loaded at run time, so the program starts without
 * it. The first request builds one shared table of libcurl functions, and later requests on any
 * thread only read it. Each Get makes its own handle, and libcurl calls back into a Transfer on
 * that call's stack to collect headers and body and to poll for a stop. Failures come back as text
 * in the result's error, and the response is filled in only when the transfer succeeds.
 */
#include "platform/http/HttpClient.h"

// The browser build has its own (HttpClientWeb.cpp).
#ifndef __EMSCRIPTEN__

#include <curl/curl.h>
#include <dlfcn.h>

#include <memory>
#include <string>
#include <string_view>

namespace platform {
namespace {

// libcurl and the thirty libraries it brings are opened on the first request, not when the
// program starts (they cost a start about 4 ms), and stay open to the end. curl_global_init
// runs once then, before any handle exists; a function-level static gives that on first use
// from any thread, and cleans up at exit.
class Curl {
public:
    Curl() {
        // RTLD_NOW resolves the library's symbols here, so an unusable one fails now rather than
        // in the middle of a request. RTLD_LOCAL keeps its symbols from resolving those of
        // libraries loaded later.
        library_ = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (library_ == nullptr) {
            const char* why = dlerror();
            error_ = std::string("libcurl is not available: ") + (why != nullptr ? why : "?");
            return;
        }
        // Stops at the first missing function, so the error names that one.
        const bool found =
            Bind(global_init, "curl_global_init") && Bind(global_cleanup, "curl_global_cleanup") &&
            Bind(easy_init, "curl_easy_init") && Bind(easy_cleanup, "curl_easy_cleanup") &&
            Bind(easy_setopt, "curl_easy_setopt") && Bind(easy_perform, "curl_easy_perform") &&
            Bind(easy_getinfo, "curl_easy_getinfo") && Bind(easy_strerror, "curl_easy_strerror");
        if (!found) {
            return;
        }
        if (CURLcode code = global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
            error_ = std::string(easy_strerror(code)) + ": curl_global_init failed";
            return;
        }
        // Set only after curl_global_init succeeds, so the destructor calls the cleanup only to
        // match a successful init.
        ready_ = true;
    }
    ~Curl() {
        if (ready_) {
            global_cleanup();
        }
        // The library stays mapped: its own exit handlers may still run.
    }
    Curl(const Curl&) = delete;
    Curl& operator=(const Curl&) = delete;

    // Empty when ready.
    const std::string& Error() const { return error_; }

    static const Curl& Instance() {
        static const Curl curl;
        return curl;
    }

    // Null until bound: callers check that Error() is empty before using any of these.
    CURLcode (*global_init)(long) = nullptr;
    void (*global_cleanup)() = nullptr;
    CURL* (*easy_init)() = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    // Being variadic, it converts no argument to the type the option expects; integer options
    // therefore need a long, as in 1L.
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_perform)(CURL*) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;

private:
    // The pointer type comes from the member passed in. Nothing checks it against the library, so
    // each member's declaration must match the function named.
    template <class F>
    bool Bind(F& f, const char* name) {
        f = reinterpret_cast<F>(dlsym(library_, name));
        if (f == nullptr) {
            error_ = std::string("libcurl lacks ") + name;
        }
        return f != nullptr;
    }

    void* library_ = nullptr;
    bool ready_ = false;
    std::string error_;
};

// unique_ptr skips the deleter for null, so it runs only for a handle that easy_init made, when
// the table is known to be filled.
struct CurlEasyDeleter {
    void operator()(CURL* handle) const { Curl::Instance().easy_cleanup(handle); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;

// What the three callbacks share: libcurl hands each of them a pointer to it as `user`.
struct Transfer {
    HttpResponse response;
    StopToken stop;
};

// The result views the caller's buffer. Line ends are cut only at the back, where libcurl leaves
// them on header lines.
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

// The data has no terminating zero, hence the explicit length. Returning any other count than the
// one received makes libcurl fail the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    transfer->response.body.append(data, size * count);
    return size * count;
}

// libcurl passes one whole header line per call, including the status line and the blank line at
// the end; the blank one has no colon and is dropped.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    HttpHeaders& headers = transfer->response.headers;
    if (line.starts_with("HTTP/")) {
        // A new status line: an interim or redirect response came before, keep only the last.
        headers.Clear();
    } else if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        // A line that starts with white space continues the value of the header before it.
        headers.AppendToLast(TrimOws(line));
    } else if (size_t colon = line.find(':'); colon != std::string_view::npos) {
        // Splits at the first colon only, so "X: a:b" becomes the name "X" and the value "a:b".
        headers.Add(std::string(line.substr(0, colon)),
                    std::string(TrimOws(line.substr(colon + 1))));
    }
    return size * count;
}

// Called because Get sets CURLOPT_NOPROGRESS to 0. A non-zero return ends the transfer with
// CURLE_ABORTED_BY_CALLBACK, which Get reports as a cancelled request.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    return transfer->stop.stop_requested() ? 1 : 0;
}

std::string Describe(CURLcode code, const char* detail) {
    std::string text = Curl::Instance().easy_strerror(code);
    if (detail != nullptr && detail[0] != '\0') {
        std::string_view d = TrimOws(detail);
        text.append(": ").append(d);
    }
    return text;
}

}  // namespace

// An HTTP error status such as 404 is still a response here, with its status and body; `error` is
// for requests that did not complete.
HttpResult HttpClient::Get(const std::string& url, StopToken stop) const {
    HttpResult result;
    const Curl& curl = Curl::Instance();
    if (!curl.Error().empty()) {
        result.error = curl.Error();
        return result;
    }
    CurlEasy handle(curl.easy_init());
    if (!handle) {
        result.error = "curl_easy_init failed";
        return result;
    }
    CURL* h = handle.get();
    Transfer transfer;
    transfer.stop = std::move(stop);
    // Zeroed so that Describe leaves the detail out when libcurl writes none.
    char detail[CURL_ERROR_SIZE] = {};

    // Checked one by one so that an option this libcurl lacks is reported, not ignored.
    CURLcode code = CURLE_OK;
    // Keeps the first failure; later options are still set but cannot overwrite the code.
    auto set = [&code](CURLcode c) {
        if (code == CURLE_OK) {
            code = c;
        }
    };
    set(curl.easy_setopt(h, CURLOPT_ERRORBUFFER, detail));
    set(curl.easy_setopt(h, CURLOPT_URL, url.c_str()));
    set(curl.easy_setopt(h, CURLOPT_HTTPGET, 1L));
    set(curl.easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl.easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
    set(curl.easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L));
    set(curl.easy_setopt(h, CURLOPT_MAXREDIRS, 10L));
    set(curl.easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl.easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L));
    // Signals would reach whatever thread runs the request.
    set(curl.easy_setopt(h, CURLOPT_NOSIGNAL, 1L));
    if (connectTimeout_.count() > 0) {
        set(curl.easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                             static_cast<long>(connectTimeout_.count())));
    }
    set(curl.easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnBody));
    set(curl.easy_setopt(h, CURLOPT_WRITEDATA, &transfer));
    set(curl.easy_setopt(h, CURLOPT_HEADERFUNCTION, &OnHeader));
    set(curl.easy_setopt(h, CURLOPT_HEADERDATA, &transfer));
    set(curl.easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &OnProgress));
    set(curl.easy_setopt(h, CURLOPT_XFERINFODATA, &transfer));
    set(curl.easy_setopt(h, CURLOPT_NOPROGRESS, 0L));
    if (code != CURLE_OK) {
        result.error = Describe(code, "setting up the request failed");
        return result;
    }

    // Blocks until the transfer ends; the callbacks run inside this call, on this thread.
    code = curl.easy_perform(h);
    // Tested before the general failure so that a stop gets its own message.
    if (code == CURLE_ABORTED_BY_CALLBACK) {
        result.error = "request cancelled";
        return result;
    }
    if (code != CURLE_OK) {
        result.error = Describe(code, detail);
        return result;
    }
    // Must be a long: libcurl writes one through the untyped pointer.
    long status = 0;
    curl.easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    transfer.response.status = status;
    result.response = std::move(transfer.response);
    return result;
}

}  // namespace platform

#endif
