// What a server answered: any status code, the received headers in order, and the body.
// A 4xx or 5xx answer is a response like any other; the caller judges the status.
#pragma once

#include "Platform/Net/HttpHeaders.h"
#include "Platform/Net/NetError.h"

#include <QByteArray>
#include <expected>
#include <nlohmann/json.hpp>

namespace tessaroy::platform {

struct HttpResponse {
    int statusCode = 0;
    HttpHeaders headers;
    QByteArray body;

    bool isSuccess() const { return statusCode >= 200 && statusCode <= 299; }
    // The body parsed as JSON (any top-level value); UndecodableBody when it is not JSON.
    std::expected<nlohmann::json, NetError> json() const;
};

} // namespace tessaroy::platform
