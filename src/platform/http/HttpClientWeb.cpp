#include "platform/http/HttpClient.h"

#ifdef __EMSCRIPTEN__

namespace platform {

// A page may only read answers of servers that allow it (CORS), and a blocking request would
// freeze the page: the browser build asks no server, and says so, as an offline device would.
HttpResult HttpClient::Get(const std::string& url, StopToken) const {
    HttpResult result;
    result.error = "no HTTP requests from the browser build (" + url + ")";
    return result;
}

}  // namespace platform

#endif
