// A titled box of the director's Settings tab: the heading in semibold above a faintly tinted,
// rounded box holding the section's controls. Main thread only.
#pragma once

#include <QWidget>

class QVBoxLayout;

namespace tessaroy::views {

class SettingsSection final : public QWidget {
    Q_OBJECT
public:
    explicit SettingsSection(const QString& title, QWidget* parent = nullptr);

    // Where the section's controls go.
    QVBoxLayout* content() const { return content_; }

private:
    QVBoxLayout* content_;
};

} // namespace tessaroy::views
