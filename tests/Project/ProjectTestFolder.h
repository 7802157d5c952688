// A temporary folder for storage tests, with small helpers to lay out and inspect files.
// Removed with everything inside when the fixture ends. Main thread.
#pragma once

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <string>

namespace tessaroy::project {

class ProjectTestFolder {
public:
    ProjectTestFolder();

    QString path(const QString& relative = {}) const;
    QUrl url(const QString& relative = {}) const { return QUrl::fromLocalFile(path(relative)); }
    void write(const QString& relative, const QByteArray& bytes) const;
    QByteArray read(const QString& relative) const;
    bool exists(const QString& relative) const;
    // Names directly inside a folder, hidden ones included, sorted.
    QStringList entries(const QString& relative) const;
    // Every entry under a folder, links not followed: its path, type and a checksum of its bytes
    // (of a link, its target), one line each, sorted. Equal fingerprints mean nothing there changed.
    std::string fingerprint(const QString& relative = {}) const;

private:
    QTemporaryDir m_dir;
};

// Runs the task on the event loop until it ends.
template<class T>
T awaited(QCoro::Task<T> task)
{
    return QCoro::waitFor(task);
}

} // namespace tessaroy::project
