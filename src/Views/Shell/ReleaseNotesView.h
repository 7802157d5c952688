// The release-notes sheet: the whole notes of one update, its version, build and date, and a
// warning box for a critical update. Closed by "Close" or Escape; it offers no download.
// Opened modally by the update banner, which owns it; main thread only.
#pragma once

#include "Views/Shell/AppUpdate.h"

#include <QDialog>

namespace tessaroy::views {

class ReleaseNotesView : public QDialog {
    Q_OBJECT
public:
    explicit ReleaseNotesView(const AppUpdate& update, QWidget* parent = nullptr);

    // The long form of the calendar date alone, in the user's locale.
    static QString dateText(const QDateTime& date);
};

} // namespace tessaroy::views
