/*
 * Lays out and inspects files below one temporary directory. The helpers turn their relative path
 * into a full one through path(), where an empty string stands for the folder itself. The
 * fingerprint folds a whole tree into one string, so a test can take it before and after an
 * operation and compare the two.
 */
#include "ProjectTestFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

#include <gtest/gtest.h>

namespace tessaroy::project {

ProjectTestFolder::ProjectTestFolder()
{
    // EXPECT, since the ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(m_dir.isValid());
}

QString ProjectTestFolder::path(const QString& relative) const
{
    return relative.isEmpty() ? m_dir.path() : QDir(m_dir.path()).filePath(relative);
}

void ProjectTestFolder::write(const QString& relative, const QByteArray& bytes) const
{
    const QString target = path(relative);
    // Opening a file for writing does not create its folders, so "a/b.txt" needs "a" made first.
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile file(target);
    // A failure leaves only this helper; the calling test runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << target.toStdString();
    file.write(bytes);
}

QByteArray ProjectTestFolder::read(const QString& relative) const
{
    QFile file(path(relative));
    // A missing file and an empty one both give empty bytes; exists() tells them apart.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool ProjectTestFolder::exists(const QString& relative) const
{
    return QFileInfo::exists(path(relative));
}

QStringList ProjectTestFolder::entries(const QString& relative) const
{
    return QDir(path(relative))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

std::string ProjectTestFolder::fingerprint(const QString& relative) const
{
    namespace fs = std::filesystem;
    const fs::path root = QFile::encodeName(path(relative)).toStdString();
    QStringList found;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(root, error), end; !error && entry != end;
         entry.increment(error)) {
        // The status of the link itself, so that a link is recorded by its target and not by the
        // file it points to.
        const fs::file_status status = entry->symlink_status();
        QByteArray content;
        if (fs::is_symlink(status)) {
            content = QByteArray::fromStdString(fs::read_symlink(entry->path(), error).string());
        } else if (fs::is_regular_file(status)) {
            QFile file(QFile::decodeName(entry->path().c_str()));
            if (file.open(QIODevice::ReadOnly))
                content = file.readAll();
        }
        found << QStringLiteral("%1 %2 %3")
                     .arg(QFile::decodeName(entry->path().lexically_relative(root).c_str()))
                     .arg(int(status.type()))
                     .arg(QString::fromLatin1(
                         QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex()));
    }
    EXPECT_FALSE(error) << error.message();
    // Directory iteration has no fixed order, so unsorted lines could differ for the same tree.
    found.sort();
    return found.join('\n').toStdString();
}

} // namespace tessaroy::project
