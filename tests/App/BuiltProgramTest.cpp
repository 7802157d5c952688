/*
 * Gives a test its child processes: an environment prepared once in SetUp, then starting, reading
 * and stopping, each with a bounded wait.
 */
#include "BuiltProgramTest.h"

#include "Support/EventLoop.h"
#include "Support/PrivateTestSession.h"

#include <QFile>

namespace tessaroy::test {

BuiltProgramTest::BuiltProgramTest()
    : program(qEnvironmentVariable("TESSAROY_BINARY_DIR") + QStringLiteral("/src/tessaroy"))
{
}

void BuiltProgramTest::SetUp()
{
    // The program keeps its session under the real item names.
    ASSERT_TRUE(insidePrivateTestSession())
        << "run through scripts/run-tests: outside its private session this would touch your keyring";
    ASSERT_TRUE(runtimeFolder.isValid());
    // The XDG rules want a runtime folder that only its owner can enter.
    QFile::setPermissions(runtimeFolder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder.path());
}

void BuiltProgramTest::start(QProcess& process, const QStringList& arguments)
{
    process.setProcessEnvironment(environment);
    // Log lines on stderr then arrive through the same readAll() as stdout.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ASSERT_TRUE(process.waitForStarted()) << program.toStdString();
}

// Searches everything gathered so far, so a line that came with an earlier read is found at once.
// Pass the same buffer for the whole life of a child, or text already read is lost to later
// checks.
bool BuiltProgramTest::waitForLine(QProcess& process, QByteArray& output, const char* line)
{
    return spinUntil(
        [&] {
            output += process.readAll();
            return output.contains(line);
        },
        std::chrono::seconds(20));
}

void BuiltProgramTest::stop(QProcess& process)
{
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(20000));
}

QString BuiltProgramTest::socketPath() const
{
    return runtimeFolder.filePath(QStringLiteral("tessaroy.socket"));
}

} // namespace tessaroy::test
