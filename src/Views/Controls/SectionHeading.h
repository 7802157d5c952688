// The opening of a group in an inspector: a horizontal divider with 4 pixels of space above and
// below, then the group's title in the caption style and the secondary colour. Main thread only.
#pragma once

#include <QWidget>

namespace tessaroy::views {

class SectionHeading final : public QWidget {
    Q_OBJECT
public:
    // An empty title gives the divider alone.
    explicit SectionHeading(const QString& title, QWidget* parent = nullptr);
};

} // namespace tessaroy::views
