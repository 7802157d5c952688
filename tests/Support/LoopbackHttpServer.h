// An HTTP server on 127.0.0.1 at a free port, for tests of code that talks HTTP. It serves
// on its own threads from construction until destruction; handlers run there, so they
// must only touch state that is safe to share (copy what you need to check, or guard it).
//
// Routes may be added at any time; a request that matches none gets 404. Patterns are
// regular expressions matched against the whole path, as with httplib.
#pragma once

#include "Support/HttpLibrary.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace tessaroy::test {

class LoopbackHttpServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    LoopbackHttpServer();
    ~LoopbackHttpServer();

    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // `method` as sent ("GET", "POST", ...).
    void handle(const std::string& method, const std::string& pathPattern, Handler handler);

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by `pathAndQuery` ("/api/x?y=1").
    QUrl url(const QString& pathAndQuery = QStringLiteral("/")) const;

private:
    struct Route {
        std::string method;
        std::regex pattern;
        Handler handler;
    };

    void dispatch(const httplib::Request& request, httplib::Response& response);

    httplib::Server m_server;
    int m_port = -1;
    std::mutex m_routesMutex;
    std::vector<std::shared_ptr<const Route>> m_routes;
    std::thread m_thread;
};

} // namespace tessaroy::test
