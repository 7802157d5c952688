// Sends HTTP requests over one QNetworkAccessManager and hands back the answer.
//
// - Any status code is a response; only transport failures, bad addresses and time-outs
//   are NetErrors. The idle time-out aborts the request.
// - Redirects are followed, at most 50 in a row, except from https to http (Qt's
//   no-less-safe policy); a redirect that is not followed comes back as the 3xx response.
// - Nothing is cached; cookies live in memory for the client's life only.
// - Nothing is logged: URLs, headers and bodies may carry tokens.
//
// The owner keeps the client alive while requests run; destroying it aborts them, and
// their sends finish with Cancelled. Use it on the thread that created it (normally main).
#pragma once

#include "Platform/Net/HttpRequest.h"
#include "Platform/Net/HttpResponse.h"
#include "Platform/Net/NetError.h"

#include "Platform/Runtime/Task.h"
#include <expected>
#include <memory>

class QNetworkAccessManager;

namespace tessaroy::platform {

class HttpClient {
public:
    HttpClient();
    ~HttpClient();

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    QCoro::Task<std::expected<HttpResponse, NetError>> send(HttpRequest request);

private:
    std::unique_ptr<QNetworkAccessManager> m_manager;
};

} // namespace tessaroy::platform
