#include "Views/Hub/ProjectBundleDialog.h"

#include "Project/ProjectBundle.h"
#include "Views/Hub/FolderIconProvider.h"

#include <QFileInfo>

namespace tessaroy::views {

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

} // namespace tessaroy::views
