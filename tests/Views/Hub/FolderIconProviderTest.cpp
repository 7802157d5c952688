/*
 * Compares the icon provider of the project open panel with Qt's own lookups on real entries in a
 * temporary folder. One test checks that the panel uses this provider and that its types and icons
 * equal those of QFileIconProvider, on a first and on a repeated request. The other shows that a
 * file's type comes from its name alone, using a picture whose name says nothing about it.
 */
#include "Views/Hub/FolderIconProvider.h"
#include "Views/Hub/ProjectBundleDialog.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tessaroy;

TEST(FolderIconProvider, TheOpenPanelShowsEachEntryAsTheUsualLookupWould)
{
    views::ProjectBundleDialog panel;
    // The panel hands out a base class pointer; the cast gives null if any other provider is
    // installed.
    auto* panelIcons = dynamic_cast<const views::FolderIconProvider*>(panel.iconProvider());
    ASSERT_NE(panelIcons, nullptr) << "the panel's rows are not looked up one by one";

    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir root(folder.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("Show.tsproj")) && root.mkpath(QStringLiteral("Archive")));
    QFile note(root.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly) && note.write("cues\n") > 0);
    note.close();
    ASSERT_TRUE(
        QFile::link(root.filePath(QStringLiteral("Archive")), root.filePath(QStringLiteral("Linked"))));

    const QFileIconProvider usual;
    views::FolderIconProvider remembering;
    // The home and root entries are absolute, and QDir::filePath returns an absolute path
    // unchanged, so the same loop covers them beside the relative names.
    const QString entries[] = {QStringLiteral("Show.tsproj"), QStringLiteral("Archive"),
        QStringLiteral("Linked"), QStringLiteral("notes.txt"), QDir::homePath(), QDir::rootPath()};
    // Twice: the second answers come from what the first looked up.
    for (int pass = 0; pass < 2; ++pass) {
        for (const QString& entry : entries) {
            SCOPED_TRACE(entry.toStdString());
            const QFileInfo info(root.filePath(entry));
            EXPECT_EQ(remembering.type(info), usual.type(info));
            // QIcon has no comparison by content, so both icons are drawn at 16 pixels and their
            // images compared.
            EXPECT_EQ(remembering.icon(info).pixmap(16).toImage(), usual.icon(info).pixmap(16).toImage());
        }
    }
}

TEST(FolderIconProvider, AFileIsTypedByItsNameWithoutBeingRead)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A picture under a name without an extension: only reading it tells what it is.
    const QString path = QDir(folder.path()).filePath(QStringLiteral("cue"));
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(path, "PNG"));
    const QFileInfo info(path);
    const QMimeDatabase types;
    // This has to hold for the check below to mean anything: lookup by content finds a PNG, while
    // lookup by extension finds nothing in "cue" and falls back to the default type. The two
    // descriptions differ, so reading the file would show.
    ASSERT_EQ(types.mimeTypeForFile(info).name(), QStringLiteral("image/png"));

    const views::FolderIconProvider remembering;
    EXPECT_EQ(remembering.type(info), types.mimeTypeForFile(info, QMimeDatabase::MatchExtension).comment());
}
