/*
 * Runs one window's project panel through three asks in a row: one rejected, one accepted with a
 * real bundle, and one whose asker is destroyed while the panel is open. Callbacks append to a
 * shared list, which therefore holds who was told what and in which order. Comparing the whole
 * list after a step also catches a late or doubled answer to an earlier asker.
 */
#include "Support/EventLoop.h"
#include "Views/Hub/ProjectBundleDialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace tessaroy;

namespace {

// Makes a folder with a manifest.json holding an empty object and returns its path. The file is
// closed when the function returns, so the content is written out before a caller uses the bundle.
QString makeBundle(const QDir& root, const QString& name)
{
    const QString bundle = root.filePath(name);
    QDir().mkpath(bundle);
    QFile manifest(QDir(bundle).filePath(QStringLiteral("manifest.json")));
    manifest.open(QIODevice::WriteOnly);
    manifest.write("{}");
    return bundle;
}

} // namespace

// The window keeps one panel; each ask is answered once, by its own asker, and a panel whose asker
// goes closes with it.
TEST(ProjectBundleDialog, EachAskIsAnsweredOnceByTheOneWhoAsked)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString bundle = makeBundle(QDir(folder.path()), QStringLiteral("Show.tsproj"));
    QWidget window;
    QStringList told;
    // The name is captured by copy, because the callbacks are used after this call has returned;
    // the list is captured by reference so that the askers share it.
    auto asker = [&](const QString& who) {
        return std::pair {[&told, who](const QString& chosen) { told << who + QStringLiteral(" chose ") + chosen; },
            [&told, who] { told << who + QStringLiteral(" finished"); }};
    };

    QObject first;
    auto [firstChose, firstFinished] = asker(QStringLiteral("first"));
    // Rejecting gives only the finished callback; accepting, further down, gives the choice first
    // and then finished.
    views::ProjectBundleDialog& panel = views::ProjectBundleDialog::ask(window, first, firstChose, firstFinished);
    EXPECT_TRUE(panel.isVisible());
    panel.reject();
    EXPECT_EQ(told, QStringList {QStringLiteral("first finished")});

    QObject second;
    auto [secondChose, secondFinished] = asker(QStringLiteral("second"));
    EXPECT_EQ(&views::ProjectBundleDialog::ask(window, second, secondChose, secondFinished), &panel);
    // Typed in part, with its completions listed: they go with the panel.
    auto* field = panel.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(field && field->completer());
    panel.setDirectory(folder.path());
    field->setText(QStringLiteral("Sh"));
    field->completer()->setCompletionPrefix(QStringLiteral("Sh"));
    // The folder is read on the model's own thread.
    ASSERT_TRUE(test::spinUntil([&] {
        // Asked again on each round, since a call made before the folder is read finds no
        // completions to list.
        field->completer()->complete();
        return field->completer()->popup()->isVisible();
    }));
    field->setText(bundle);
    panel.accept();
    EXPECT_FALSE(panel.isVisible()) << panel.selectedFiles().join(' ').toStdString();
    EXPECT_FALSE(field->completer()->popup()->isVisible());
    EXPECT_EQ(told,
        (QStringList {QStringLiteral("first finished"), QStringLiteral("second chose ") + bundle,
            QStringLiteral("second finished")}));

    told.clear();
    // Held by pointer so that it can be destroyed while its panel is still open.
    auto gone = std::make_unique<QObject>();
    auto [goneChose, goneFinished] = asker(QStringLiteral("gone"));
    views::ProjectBundleDialog::ask(window, *gone, goneChose, goneFinished);
    gone.reset();
    EXPECT_FALSE(panel.isVisible());
    // The list was emptied before this ask, so an entry here would mean that accepting still
    // reached the callbacks of the destroyed asker.
    panel.selectFile(bundle);
    panel.accept();
    EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
    // Three asks have left a single panel below the window.
    EXPECT_EQ(window.findChildren<views::ProjectBundleDialog*>().size(), 1);
}
