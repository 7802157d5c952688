#include "Views/Hub/ProjectBundleDialog.h"

#include "Project/ProjectBundle.h"
#include "Views/Hub/FolderIconProvider.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileInfo>
#include <QLineEdit>

#include <utility>

namespace tessaroy::views {

ProjectBundleDialog& ProjectBundleDialog::ask(QWidget& window, QObject& asker,
    std::function<void(const QString& bundle)> chosen, std::function<void()> finished)
{
    ProjectBundleDialog* const panel = &prepare(window);
    panel->forgetAsk();
    panel->m_ask = {
        connect(panel, &QFileDialog::fileSelected, &asker, std::move(chosen)),
        connect(panel, &QDialog::finished, &asker,
            [panel, finished = std::move(finished)] {
                const auto tell = finished;
                panel->forgetAsk();
                if (tell)
                    tell();
            }),
        // Its asker is told nothing more: it is being destroyed.
        connect(&asker, &QObject::destroyed, panel,
            [panel] {
                panel->forgetAsk();
                panel->reject();
            }),
    };
    panel->open();
    return *panel;
}

ProjectBundleDialog& ProjectBundleDialog::prepare(QWidget& window)
{
    auto* panel = window.findChild<ProjectBundleDialog*>(QString(), Qt::FindDirectChildrenOnly);
    return panel ? *panel : *new ProjectBundleDialog(&window);
}

void ProjectBundleDialog::forgetAsk()
{
    for (const QMetaObject::Connection& connection : std::exchange(m_ask, {}))
        disconnect(connection);
}

ProjectBundleDialog::ProjectBundleDialog(QWidget* parent)
    : QFileDialog(parent, tr("Open Project"))
{
    setObjectName(QStringLiteral("openProjectDialog"));
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::ShowDirsOnly);
    setOption(QFileDialog::DontUseCustomDirectoryIcons);
    // One for every panel, kept to the end: the panel's model holds it past the panel's own members.
    static auto* const icons = new FolderIconProvider;
    setIconProvider(icons);
    setFileMode(QFileDialog::Directory);
    setLabelText(QFileDialog::Accept, tr("Open"));
}

bool ProjectBundleDialog::isAcceptable(const QString& folder)
{
    return folder.endsWith(QStringLiteral(".tsproj"), Qt::CaseInsensitive)
        && project::ProjectBundle::isProjectBundle(folder);
}

void ProjectBundleDialog::accept()
{
    const QString chosen = selectedFiles().value(0);
    if (isAcceptable(chosen)) {
        QFileDialog::accept();
        return;
    }
    if (QFileInfo(chosen).isDir())
        setDirectory(chosen);
}

void ProjectBundleDialog::done(int result)
{
    // The panel is hidden, not deleted: a list of completions it had open would stay open over the
    // window, holding its keys and pointer.
    for (const QLineEdit* field : findChildren<QLineEdit*>()) {
        if (QCompleter* completer = field->completer(); completer && completer->popup()->isVisible())
            completer->popup()->hide();
    }
    QFileDialog::done(result);
}

} // namespace tessaroy::views
