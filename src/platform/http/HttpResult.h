#pragma once

#include <optional>
#include <string>

#include "platform/http/HttpResponse.h"

namespace platform {

// Either a response or the reason there is none (no network, refused, TLS failure, ...).
struct HttpResult {
    std::optional<HttpResponse> response;
    std::string error;

    bool Ok() const { return response.has_value(); }
};

}  // namespace platform
