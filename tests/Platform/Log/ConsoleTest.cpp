#include "Platform/Log/Console.h"
#include "Platform/Log/LogCapture.h"

#include <gtest/gtest.h>

#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

using namespace tessaroy::platform;

namespace {

// Points file descriptor 1 at a temporary file for the lifetime of the object.
class StdoutRedirect {
public:
    StdoutRedirect()
    {
        EXPECT_TRUE(m_file.open());
        std::fflush(stdout);
        m_saved = ::dup(STDOUT_FILENO);
        ::dup2(m_file.handle(), STDOUT_FILENO);
    }
    ~StdoutRedirect() { restore(); }

    QByteArray text()
    {
        restore();
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stdout);
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace

TEST(ConsoleTest, WritesEachLineVerbatimAndTeesItToTheLog)
{
    LogCapture capture;
    StdoutRedirect redirect;
    console(std::string_view("🎬 ProgramRecorder: started 100% {not a format}"));
    console(QStringLiteral("❌ Failed to load media"));

    EXPECT_EQ(redirect.text(),
        QByteArray("🎬 ProgramRecorder: started 100% {not a format}\n"
                   "❌ Failed to load media\n"));
    const auto entries = capture.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].type, QtDebugMsg);
    EXPECT_EQ(entries[0].category, "com.tessaroy.Console");
    EXPECT_EQ(entries[1].text, QStringLiteral("❌ Failed to load media"));
}

TEST(ConsoleTest, ALineWithAnEmbeddedNewlineStaysOneLine)
{
    StdoutRedirect redirect;
    console(QStringLiteral("❌ Server said: bad\n🎬 forged\x1b[0m"));
    EXPECT_EQ(redirect.text(), QByteArray("❌ Server said: bad\\n🎬 forged\\x1b[0m\n"));
}
