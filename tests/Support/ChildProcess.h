// Runs a program to its end and collects what it writes, for fixtures and checks that need a child
// process. Tests start such children through this rather than QProcess: Qt starts a child with
// clone(CLONE_VM | CLONE_VFORK) and runs intercepted calls in it on the parent's memory, which
// corrupts the thread sanitizer's state in the parent, so threads started afterwards lose their
// ordering and every later hand-off reads as a race. posix_spawn's child makes only system calls.
// Any thread.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <map>

namespace tessaroy::test {

struct ChildProcessOptions {
    // Set in the child's environment on top of this process's own.
    std::map<QString, QString> environment;
    // Standard error goes into `output` too, in the order written.
    bool mergeErrors = false;
    // A child still running then is killed.
    std::chrono::milliseconds timeout = std::chrono::seconds(60);
};

struct ChildProcessResult {
    // Only a child that ended by itself, in time, has an exit code; otherwise -1.
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

ChildProcessResult runChildProcess(
    const QString& program, const QStringList& arguments, const ChildProcessOptions& options = {});

} // namespace tessaroy::test
