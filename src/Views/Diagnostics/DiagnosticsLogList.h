// The log pane of the camera diagnostics: one row per line, coloured by what the line says, at
// most `limit` rows (the oldest goes first), following the newest. Main thread only.
#pragma once

#include <QColor>
#include <QListWidget>

namespace tessaroy::views {

class DiagnosticsLogList final : public QListWidget {
    Q_OBJECT
public:
    // The first rule that holds decides: failures red, warnings orange, successes green, test
    // starts blue, the rest white.
    static QColor colorForLogLine(const QString& line);

    DiagnosticsLogList(int limit, const QString& accessibleName, QWidget* parent = nullptr);

    void append(const QString& line);

private:
    int m_limit;
};

} // namespace tessaroy::views
