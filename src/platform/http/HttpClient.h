#pragma once

#include <chrono>
#include <string>
#include "platform/core/WorkerThread.h"

#include "platform/http/HttpResult.h"

namespace platform {

// A blocking HTTP(S) GET over libcurl. Certificates are checked against the system's trust
// store, always. Redirects are followed (http and https only). Safe to use from several
// threads at once, one call per thread; each call has its own connection.
class HttpClient {
public:
    // No limit by default beyond what libcurl and the system impose on connecting; a
    // positive value bounds the connection phase only, never the whole transfer.
    void SetConnectTimeout(std::chrono::milliseconds timeout) { connectTimeout_ = timeout; }
    std::chrono::milliseconds ConnectTimeout() const { return connectTimeout_; }

    // A stop request on `stop` aborts the transfer within about a second, so that the
    // owner of a worker can join it without waiting for a slow server.
    HttpResult Get(const std::string& url, StopToken stop = {}) const;

private:
    std::chrono::milliseconds connectTimeout_{0};
};

}  // namespace platform
