// The account service's REST interface: the user record, the token refresh and the exchange of a
// sign-in code with its PKCE verifier. Owned by main, which
// keeps it alive while the server runs; handlers run on the server's request threads.
#pragma once

#include "SessionStore.h"

#include <httplib.h>
#include <string>

namespace tessaroy::accountservice {

class AuthRoutes {
public:
    AuthRoutes(SessionStore& store, std::string anonKey);

    void install(httplib::Server& server);

private:
    // Answers 401 and returns false unless the request carries the configured public key.
    bool acceptApiKey(const httplib::Request& request, httplib::Response& response) const;
    void user(const httplib::Request& request, httplib::Response& response) const;
    void token(const httplib::Request& request, httplib::Response& response);

    SessionStore& m_store;
    const std::string m_anonKey;
};

} // namespace tessaroy::accountservice
