// One HTTP request as a value: method, absolute http(s) URL, headers in sending order,
// body, and an idle time-out. The time-out counts from the last bytes that moved (or from
// the start), like the usual URL loading time-out, so a slow but steady download lives.
#pragma once

#include "Platform/Net/HttpHeaders.h"

#include <QByteArray>
#include <QUrl>
#include <nlohmann/json_fwd.hpp>

namespace tessaroy::platform {

struct HttpRequest {
    static constexpr int defaultTimeoutMs = 60'000;

    QByteArray method = "GET";
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
    int timeoutMs = defaultTimeoutMs; // below 1 counts as 1

    // Sets the body to the compact encoding of `json` and Content-Type to
    // "application/json" (in place when the header is already there). Invalid UTF-8 in
    // strings is replaced rather than refused, so encoding never fails.
    void setJsonBody(const nlohmann::json& json);
};

} // namespace tessaroy::platform
