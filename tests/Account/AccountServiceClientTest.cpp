#include "Account/AccountServiceClient.h"

#include "Platform/Net/HttpClient.h"

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

namespace tessaroy::account {
namespace {

// Tokens go only where no one on the way can read them.
TEST(AccountServiceClient, SendsTokensOnlyOverHttpsOrToLoopback)
{
    const struct {
        const char* address;
        bool safe;
    } cases[] = {
        {"https://accounts.example.test", true},
        {"http://127.0.0.1:9", true},
        {"http://[::1]:9", true},
        {"http://localhost:9", true},
        {"http://accounts.example.test", false},
        {"http://10.0.0.2", false},
        {"ftp://accounts.example.test", false},
        {"https://", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AccountServiceClient::isSafeForTokens(QUrl(QString::fromUtf8(c.address))), c.safe)
            << c.address;
        if (c.safe)
            continue;
        // Refused before anything is sent: the address does not answer at all.
        AccountServiceClient client(std::make_shared<platform::HttpClient>(),
            QUrl(QString::fromUtf8(c.address)), QStringLiteral("anon"));
        const auto fetched = QCoro::waitFor(client.fetchUser(QStringLiteral("token")));
        ASSERT_FALSE(fetched) << c.address;
        EXPECT_EQ(fetched.error().netError.message, "The account service address must be https") << c.address;
    }
}

} // namespace
} // namespace tessaroy::account
