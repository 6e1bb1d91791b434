#pragma once

#include <string>

#include "platform/http/HttpHeaders.h"

namespace platform {

// What a server answered. Any status counts as an answer; judging it is the caller's business.
struct HttpResponse {
    long status = 0;
    HttpHeaders headers;  // of the final response when redirects were followed
    std::string body;
};

}  // namespace platform
