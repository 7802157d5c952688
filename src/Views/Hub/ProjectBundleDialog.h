// The open panel for a project: a folder chooser that accepts only a project bundle (a folder
// named "*.tsproj" holding "manifest.json"); choosing any other folder goes into it instead.
// A child of the hub, deleted when closed; main thread only.
#pragma once

#include <QFileDialog>

namespace tessaroy::views {

class ProjectBundleDialog final : public QFileDialog {
    Q_OBJECT
public:
    explicit ProjectBundleDialog(QWidget* parent = nullptr);

    static bool isAcceptable(const QString& folder);

public Q_SLOTS:
    void accept() override;
};

} // namespace tessaroy::views
