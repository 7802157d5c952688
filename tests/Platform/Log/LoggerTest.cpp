#include "Platform/Log/Logger.h"
#include "Platform/Log/LogCapture.h"
#include "Platform/Log/Signpost.h"

#include <gtest/gtest.h>

#include <QUrl>

#include <functional>
#include <string>

using namespace tessaroy::platform;

namespace {

QString lastLine(const LogCapture& capture)
{
    const auto entries = capture.entries();
    return entries.empty() ? QString() : entries.back().text;
}

struct RevealPrivate {
    explicit RevealPrivate(bool reveal) { setLogRevealsPrivate(reveal); }
    ~RevealPrivate() { setLogRevealsPrivate(false); }
};

} // namespace

TEST(LoggerTest, ArgumentsFollowTheirPrivacy)
{
    const Logger logger("app.tessaroy", "Auth");
    const QString userId = QStringLiteral("user-42");
    const QUrl callback(QStringLiteral("tessaroy://auth?access_token=secret-token&user_id=user-42#code=abc"));
    const struct {
        const char* what;
        std::function<void()> log;
        QString hidden;
        QString revealed;
    } cases[] = {
        {"plain string", [&] { logger.info("id {}", userId); }, "id <private>", "id user-42"},
        {"plain std::string", [&] { logger.info("id {}", std::string("user-42")); }, "id <private>",
            "id user-42"},
        {"plain literal", [&] { logger.info("id {}", "user-42"); }, "id <private>", "id user-42"},
        {"public string", [&] { logger.info("id {}", logPublic(userId)); }, "id user-42", "id user-42"},
        {"private string", [&] { logger.info("id {}", logPrivate(userId)); }, "id <private>", "id user-42"},
        {"plain number", [&] { logger.info("{:.6f}s", 5.0); }, "5.000000s", "5.000000s"},
        {"plain integer and bool", [&] { logger.info("{} {}", 3, true); }, "3 true", "3 true"},
        {"private number", [&] { logger.info("{}", logPrivate(3)); }, "<private>", "3"},
        {"plain bytes", [&] { logger.info("{}", QByteArray("raw")); }, "<private>", "raw"},
        {"plain url", [&] { logger.info("{}", callback); }, "<private>",
            "tessaroy://auth?[redacted]#[redacted]"},
        {"public url", [&] { logger.info("{}", logPublic(callback)); },
            "tessaroy://auth?[redacted]#[redacted]", "tessaroy://auth?[redacted]#[redacted]"},
        {"public url with user info",
            [&] {
                logger.info("{}", logPublic(QUrl(QStringLiteral("rtmp://name:key@live.example/app/stream"))));
            },
            "rtmp://live.example/app/stream", "rtmp://live.example/app/stream"},
    };

    LogCapture capture;
    for (const bool reveal : {false, true}) {
        const RevealPrivate revealPrivate(reveal);
        for (const auto& c : cases) {
            c.log();
            EXPECT_EQ(lastLine(capture), reveal ? c.revealed : c.hidden)
                << c.what << (reveal ? " (revealed)" : "");
        }
    }
    EXPECT_FALSE(capture.contains(u"secret-token"));
}

TEST(LoggerTest, LevelsMapToQtAndDebugIsOffUnlessCaptured)
{
    const Logger logger("com.tessaroy", "Director");
    EXPECT_EQ(QByteArray(logger.category().categoryName()), "com.tessaroy.Director");
    EXPECT_EQ(&Logger("com.tessaroy", "Director").category(), &logger.category());
    EXPECT_FALSE(logger.isEnabled(LogLevel::debug));
    EXPECT_TRUE(logger.isEnabled(LogLevel::info));

    LogCapture capture;
    logger.debug("d");
    logger.info("i");
    logger.notice("n");
    logger.error("e");
    logger.fault("f");

    std::vector<QtMsgType> types;
    for (const auto& entry : capture.entries()) {
        EXPECT_EQ(entry.category, "com.tessaroy.Director");
        types.push_back(entry.type);
    }
    EXPECT_EQ(
        types, (std::vector<QtMsgType> {QtDebugMsg, QtInfoMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg}));
}

TEST(LoggerTest, SignpostsHaveTheirCallShape)
{
    constexpr Signpost signpost("com.tessaroy", "FrameProcessor");
    const SignpostInterval interval = signpost.begin("processFrame");
    signpost.event("frameDropped");
    interval.end();
}
