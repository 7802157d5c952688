// Base of the tests that start the built program as a child, as a user would: each test gets a private
// runtime folder, so its instances meet only each other and never a running Tessaroy.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaroy::test {

class BuiltProgramTest : public ::testing::Test {
protected:
    BuiltProgramTest();
    void SetUp() override;

    void start(QProcess& process, const QStringList& arguments);
    // Reads the child's output into `output` until it holds `line`; false after 20 s.
    bool waitForLine(QProcess& process, QByteArray& output, const char* line);
    // Asks the child to quit and waits until it has.
    void stop(QProcess& process);

    QString socketPath() const;

    const QString program;
    QTemporaryDir runtimeFolder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

} // namespace tessaroy::test
