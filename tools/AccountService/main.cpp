// Local stand-in for the account service and the maker's web service, bound to loopback only.
#include "AuthRoutes.h"
#include "FunnelEventLog.h"
#include "ServiceOptions.h"
#include "SessionStore.h"
#include "TokenSigner.h"
#include "WebRoutes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fmt/core.h>
#include <httplib.h>
#include <sys/socket.h>

using namespace tessaroy::accountservice;

int main(int argc, char** argv)
{
    const auto options = ServiceOptions::parse(std::span(argv + 1, static_cast<size_t>(argc - 1)));
    if (!options) {
        fmt::print(stderr, "tessaroy-account-service: {}\n{}", options.error(), ServiceOptions::usage());
        return 2;
    }

    httplib::Server server;
    // cpp-httplib binds with SO_REUSEPORT, which lets a second service share the port and split a
    // sign-in between the two: only SO_REUSEADDR, so a taken port fails the bind.
    server.set_socket_options([](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    const int port = options->port == 0
        ? server.bind_to_any_port("127.0.0.1")
        : (server.bind_to_port("127.0.0.1", options->port) ? options->port : -1);
    if (port <= 0) {
        const int bindError = errno;
        if (bindError == EADDRINUSE) {
            fmt::print(stderr,
                "tessaroy-account-service: port {} on 127.0.0.1 is already in use (is another account "
                "service running?); stop it or choose another port with --port\n",
                options->port);
        } else {
            fmt::print(stderr, "tessaroy-account-service: cannot listen on 127.0.0.1 port {}: {}\n",
                options->port, std::strerror(bindError));
        }
        return 1;
    }

    const TokenSigner signer;
    SessionStore store(signer, options->tokenLifetime);
    FunnelEventLog events;
    AuthRoutes authRoutes(store, options->anonKey);
    WebRoutes webRoutes(store, events, *options, fmt::format("http://127.0.0.1:{}", port));
    authRoutes.install(server);
    webRoutes.install(server);
    // The path alone: queries and headers may carry tokens.
    server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
        fmt::print(stderr, "{} {} {}\n", request.method, request.path, response.status);
    });

    // Tests wait for this line to learn the port.
    fmt::print("listening on {}\n", port);
    std::fflush(stdout);
    return server.listen_after_bind() ? 0 : 1;
}
