#include "Platform/Launch/SingleInstance.h"

#include "Support/EventLoop.h"

#include <QFile>
#include <QUuid>
#include <gtest/gtest.h>

#include <future>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using tessaroy::platform::SingleInstance;

namespace {

QString uniqueKey()
{
    return QStringLiteral("tessaroy-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A later start runs in its own process; a thread stands in so the first instance's event loop
// can answer while the forwarder blocks.
std::future<bool> forwardFromAnotherStart(const QString& key, const QList<QUrl>& urls)
{
    return std::async(
        std::launch::async, [key, urls] { return SingleInstance(key).forwardToRunningInstance(urls); });
}

bool resolve(std::future<bool>& forwarded)
{
    EXPECT_TRUE(tessaroy::test::spinUntil(
        [&] { return forwarded.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        std::chrono::seconds(10)));
    return forwarded.get();
}

} // namespace

TEST(SingleInstance, SecondStartForwardsItsUrlsToTheFirst)
{
    const QString key = uniqueKey();
    SingleInstance first(key);
    EXPECT_FALSE(first.forwardToRunningInstance({}));
    ASSERT_TRUE(first.listen());

    QList<QList<QUrl>> received;
    QObject::connect(
        &first, &SingleInstance::urlsReceived, [&](const QList<QUrl>& urls) { received << urls; });

    const QList<QUrl> urls {QUrl(QStringLiteral("tessaroy://auth?access_token=a%20b&user_id=u1")),
        QUrl(QStringLiteral("tessaroy://other"))};
    auto forwarded = forwardFromAnotherStart(key, urls);
    EXPECT_TRUE(resolve(forwarded));
    ASSERT_TRUE(tessaroy::test::spinUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received.first(), urls);

    auto plainStart = forwardFromAnotherStart(key, {});
    EXPECT_TRUE(resolve(plainStart));
    ASSERT_TRUE(tessaroy::test::spinUntil([&] { return received.size() == 2; }));
    EXPECT_TRUE(received.last().isEmpty());

    // A live instance keeps its socket: a second listener must not take it over.
    SingleInstance intruder(key);
    EXPECT_FALSE(intruder.listen());
    auto again = forwardFromAnotherStart(key, {QUrl(QStringLiteral("tessaroy://auth"))});
    EXPECT_TRUE(resolve(again));
    EXPECT_TRUE(tessaroy::test::spinUntil([&] { return received.size() == 3; }));
}

TEST(SingleInstance, SocketLeftByACrashedInstanceIsReplaced)
{
    const QString key = uniqueKey();
    SingleInstance instance(key);
    {
        // Bound and closed without unlinking: what a killed process leaves behind.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(instance.socketPath());
        ASSERT_LT(size_t(path.size()), sizeof(address.sun_path));
        std::copy(path.begin(), path.end(), address.sun_path);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ::close(fd);
    }
    ASSERT_TRUE(QFile::exists(instance.socketPath()));

    EXPECT_FALSE(instance.forwardToRunningInstance({QUrl(QStringLiteral("tessaroy://auth"))}));
    ASSERT_TRUE(instance.listen());

    bool received = false;
    QObject::connect(&instance, &SingleInstance::urlsReceived, [&] { received = true; });
    auto forwarded = forwardFromAnotherStart(key, {});
    EXPECT_TRUE(resolve(forwarded));
    EXPECT_TRUE(tessaroy::test::spinUntil([&] { return received; }));
}
