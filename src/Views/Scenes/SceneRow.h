// One saved scene in the scenes panel: its name, or while it is being renamed a field that renames the
// scene at every keystroke until Return, and a button that applies the scene to program. Main thread
// only.
#pragma once

#include "Production/SceneLayout.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace tessaroy::views {

class SceneRow final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const QString& name)> onRename;
        std::function<void()> onRenameCommitted;
        std::function<void()> onApply;
    };

    SceneRow(const production::SceneLayout& scene, Actions actions, QWidget* parent = nullptr);

    void showScene(const production::SceneLayout& scene, bool renaming);
    QLineEdit* renameField() const { return field_; }
    QToolButton* applyButton() const { return apply_; }
    QString shownName() const;

private:
    Actions actions_;
    QLabel* name_;
    QLineEdit* field_;
    QToolButton* apply_;
};

} // namespace tessaroy::views
