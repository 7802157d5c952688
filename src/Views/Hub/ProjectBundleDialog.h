// The open panel for a project: a folder chooser that accepts only a project bundle (a folder
// named "*.tsproj" holding "manifest.json"); choosing any other folder goes into it instead.
// One per window, made ahead (or on its first ask) and kept: its file-system model, its reading thread
// and its settings file are costly to make and to free each time. Main thread only.
#pragma once

#include <QFileDialog>

#include <QList>

#include <functional>

namespace tessaroy::views {

class ProjectBundleDialog final : public QFileDialog {
    Q_OBJECT
public:
    // Shows the window's panel for `asker`: `chosen` is told the bundle picked, `finished` that the
    // panel closed, picked or not. An ask replaces the one before it; the panel closes if its asker
    // goes while it is open.
    static ProjectBundleDialog& ask(QWidget& window, QObject& asker,
        std::function<void(const QString& bundle)> chosen, std::function<void()> finished = {});

    // The window's panel, made now if it has none: made in a quiet turn, the first ask only shows it.
    static ProjectBundleDialog& prepare(QWidget& window);

    explicit ProjectBundleDialog(QWidget* parent = nullptr);

    static bool isAcceptable(const QString& folder);

public Q_SLOTS:
    void accept() override;
    void done(int result) override;

private:
    void forgetAsk();

    QList<QMetaObject::Connection> m_ask;
};

} // namespace tessaroy::views
