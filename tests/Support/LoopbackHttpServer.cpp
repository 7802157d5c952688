#include "Support/LoopbackHttpServer.h"

#include <chrono>
#include <stdexcept>

namespace tessaroy::test {

LoopbackHttpServer::LoopbackHttpServer()
{
    const auto dispatcher = [this](const httplib::Request& request, httplib::Response& response) {
        dispatch(request, response);
    };
    m_server.Get(".*", dispatcher);
    m_server.Post(".*", dispatcher);
    m_server.Put(".*", dispatcher);
    m_server.Patch(".*", dispatcher);
    m_server.Delete(".*", dispatcher);
    m_server.Options(".*", dispatcher);
    // Short keep-alive, so stopping never waits long on an idle client connection.
    m_server.set_keep_alive_timeout(1);

    m_port = m_server.bind_to_any_port("127.0.0.1");
    if (m_port < 0)
        throw std::runtime_error("loopback HTTP server could not bind");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // stop() is a no-op until the accept loop runs, so the destructor could not end it.
    while (!m_server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    m_server.stop();
    m_thread.join();
}

void LoopbackHttpServer::handle(const std::string& method, const std::string& pathPattern, Handler handler)
{
    auto route = std::make_shared<const Route>(Route {method, std::regex(pathPattern), std::move(handler)});
    const std::lock_guard lock(m_routesMutex);
    m_routes.push_back(std::move(route));
}

QUrl LoopbackHttpServer::url(const QString& pathAndQuery) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(pathAndQuery));
}

void LoopbackHttpServer::dispatch(const httplib::Request& request, httplib::Response& response)
{
    std::shared_ptr<const Route> match;
    {
        const std::lock_guard lock(m_routesMutex);
        for (const auto& route : m_routes) {
            if (route->method == request.method && std::regex_match(request.path, route->pattern)) {
                match = route;
                break;
            }
        }
    }
    // Outside the lock: a handler may sleep to play a slow server.
    if (match)
        match->handler(request, response);
    else
        response.status = 404;
}

} // namespace tessaroy::test
