// The header of an outliner section: a chevron that points down while the section is open, the
// section's symbol and title, and the number of entries. A press opens or closes the section.
// Main thread only.
#pragma once

#include <QPushButton>

class QLabel;

namespace tessaroy::views {

class OutlinerSectionHeader final : public QPushButton {
    Q_OBJECT
public:
    OutlinerSectionHeader(const QString& title, const char* symbol, QWidget* parent = nullptr);

    void show(bool expanded, int count);

private:
    QLabel* m_chevron;
    QLabel* m_count;
};

} // namespace tessaroy::views
