#include "Platform/Log/Logger.h"
#include "Platform/Log/LogCapture.h"
#include "Platform/Log/LogRateLimiter.h"
#include "Platform/Log/LogText.h"
#include "Platform/Log/Signpost.h"

#include "Platform/Time/ManualClock.h"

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

TEST(LoggerTest, ControlCharactersInALineAreWrittenAsVisibleEscapes)
{
    const Logger logger("com.tessaroy.app", "OSC");
    const struct {
        const char* what;
        QString argument;
        QString written;
    } cases[] = {
        {"newline forging a line", QStringLiteral("/a\n[info] com.tessaroy.Auth: signed in"),
            QStringLiteral("got /a\\n[info] com.tessaroy.Auth: signed in")},
        {"carriage return", QStringLiteral("a\rb"), QStringLiteral("got a\\rb")},
        {"tab", QStringLiteral("a\tb"), QStringLiteral("got a\\tb")},
        {"terminal escape", QStringLiteral("\x1b[2J\x1b]0;title\x07"),
            QStringLiteral("got \\x1b[2J\\x1b]0;title\\x07")},
        {"other C0 and NUL", QString(QChar(0)) + QChar(0x01) + QChar(0x1f),
            QStringLiteral("got \\x00\\x01\\x1f")},
        {"DEL", QStringLiteral("a\x7f"), QStringLiteral("got a\\x7f")},
        {"C1 controls", QString(QChar(0x9b)) + QChar(0x85) + QChar(0x80),
            QStringLiteral("got \\u009b\\u0085\\u0080")},
        {"printable text and emoji stay", QStringLiteral("é ü ✅ \\ 🎛️"),
            QStringLiteral("got é ü ✅ \\ 🎛️")},
    };

    LogCapture capture;
    for (const auto& c : cases) {
        logger.info("got {}", logPublic(c.argument));
        EXPECT_EQ(lastLine(capture), c.written) << c.what;
    }
    logger.write(LogLevel::info, "raw\nwrite");
    EXPECT_EQ(lastLine(capture), QStringLiteral("raw\\nwrite"));
}

TEST(LoggerTest, OutsideTextIsCutWithAMarkerOfWhatWasLeftOut)
{
    const QString huge = QStringLiteral("/x").repeated(30000);
    const QString cut = cutForLog(huge);
    EXPECT_EQ(cut, huge.first(outsideTextLogLimit) + QStringLiteral("…[+59840 characters]"));
    EXPECT_EQ(cutForLog(QStringLiteral("/tessaroy/output/scale")), QStringLiteral("/tessaroy/output/scale"));
    EXPECT_EQ(cutForLog(QStringLiteral("abcdef"), 6), QStringLiteral("abcdef"));
    // A character outside the basic plane is not split in half.
    EXPECT_EQ(cutForLog(QStringLiteral("ab🎛cd"), 3), QStringLiteral("ab…[+4 characters]"));
}

TEST(LoggerTest, RepeatedLinesFromOneSourceAreRateLimitedWithASummary)
{
    ManualClock clock;
    LogCapture capture;
    const Logger logger("com.tessaroy.app", "OSC");
    auto limiter = std::make_unique<LogRateLimiter>(
        logger, clock, LogRateLimiter::Budget {3, std::chrono::seconds(1)});
    const auto lineCount = [&] { return capture.entries().size(); };

    for (int i = 0; i < 10; ++i)
        limiter->info("line {}", i);
    EXPECT_EQ(lineCount(), 3U);
    EXPECT_EQ(limiter->suppressedCount(), 7U);

    clock.advance(std::chrono::milliseconds(500));
    limiter->info("half a token later");
    EXPECT_EQ(lineCount(), 3U);

    clock.advance(std::chrono::milliseconds(500));
    limiter->info("a token later");
    const auto entries = capture.entries();
    ASSERT_EQ(entries.size(), 5U);
    EXPECT_EQ(entries[3].text, QStringLiteral("8 similar lines suppressed"));
    EXPECT_EQ(entries[4].text, QStringLiteral("a token later"));

    // A quiet spell refills the burst, never beyond it.
    clock.advance(std::chrono::hours(1));
    for (int i = 0; i < 5; ++i)
        limiter->info("burst {}", i);
    EXPECT_EQ(lineCount(), 8U);
    // What is held back when the source ends is still told.
    limiter.reset();
    EXPECT_EQ(lastLine(capture), QStringLiteral("2 similar lines suppressed"));
}
