// A frameless vertical scroll area whose content is one column with the given margins and spacing;
// the owner fills `column()`. Its combo boxes and sliders take the wheel only with the focus.
// Main thread only.
#pragma once

#include <QMargins>
#include <QScrollArea>

class QVBoxLayout;

namespace tessaroy::views {

class ScrollColumn final : public QScrollArea {
    Q_OBJECT
public:
    ScrollColumn(QMargins margins, int spacing, QWidget* parent = nullptr);

    QVBoxLayout* column() const { return column_; }

private:
    QVBoxLayout* column_;
};

} // namespace tessaroy::views
