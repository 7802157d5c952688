// The maker's web service as the app meets it: the browser sign-in page, the support page, the update
// check and the funnel-event receiver. Owned by main, which keeps it alive while the server runs;
// handlers run on the server's request threads.
#pragma once

#include "FunnelEventLog.h"
#include "ServiceOptions.h"
#include "SessionStore.h"

#include <httplib.h>
#include <string>

namespace tessaroy::accountservice {

class WebRoutes {
public:
    // `origin` is this server's own address, for the links it hands out.
    WebRoutes(SessionStore& store, FunnelEventLog& events, const ServiceOptions& options, std::string origin);

    void install(httplib::Server& server);

private:
    void signInPage(const httplib::Request& request, httplib::Response& response) const;
    void signIn(const httplib::Request& request, httplib::Response& response);
    void latestUpdate(const httplib::Request& request, httplib::Response& response) const;
    void funnelEvent(const httplib::Request& request, httplib::Response& response);

    SessionStore& m_store;
    FunnelEventLog& m_events;
    const ServiceOptions& m_options;
    const std::string m_origin;
};

} // namespace tessaroy::accountservice
