// Answers of the account service, as the client reads them off the wire: the input is the body
// a loopback server sends back to both requests, the user record and the session refresh. No
// credential taken from an answer is empty or holds a control character, a space or broken UTF-8.
#include "Account/AccountServiceClient.h"
#include "Support/LoopbackHttpServer.h"
#include "Targets/FuzzCheck.h"

#include <mutex>

namespace tessaroy::fuzz {

namespace {

bool isCleanCredential(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c.unicode() < 0x21 || c.unicode() == 0x7f || c.isSpace() || c == QChar::ReplacementCharacter)
            return false;
    }
    return true;
}

// One server for every run: the answer changes, the port does not.
struct AnswerServer {
    AnswerServer()
    {
        auto answer = [this](const httplib::Request&, httplib::Response& response) {
            std::lock_guard lock(mutex);
            response.set_content(body, "application/json");
        };
        server.handle("GET", "/auth/v1/user", answer);
        server.handle("POST", "/auth/v1/token", answer);
    }

    void setBody(Bytes input)
    {
        std::lock_guard lock(mutex);
        body.assign(reinterpret_cast<const char*>(input.data()), input.size());
    }

    std::mutex mutex;
    std::string body;
    test::LoopbackHttpServer server;
};

} // namespace

void fuzzAccountServiceAnswer(Bytes input)
{
    static AnswerServer answers;
    answers.setBody(input);
    account::AccountServiceClient client(
        std::make_shared<platform::HttpClient>(), answers.server.url(), QStringLiteral("fuzz-key"));

    const auto user = QCoro::waitFor(client.fetchUser(QStringLiteral("token")));
    if (user)
        fuzzCheck(isCleanCredential(user->id), "an accepted user record has a clean id");
    const auto session = QCoro::waitFor(client.refresh(QStringLiteral("refresh")));
    if (session) {
        fuzzCheck(isCleanCredential(session->accessToken), "an accepted session has a clean access token");
        fuzzCheck(!session->refreshToken || isCleanCredential(*session->refreshToken),
            "an accepted session's refresh token is clean");
        fuzzCheck(!session->userID || isCleanCredential(*session->userID),
            "an accepted session's user id is clean");
    }
}

} // namespace tessaroy::fuzz
