// What the outliner's sections know of a row: the id it toggles in the selection and its
// selected look. Main thread only.
#pragma once

#include <QFrame>
#include <QUuid>

namespace tessaroy::views {

class OutlinerRow : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;

    virtual QUuid id() const = 0;
    virtual void setSelected(bool selected) = 0;
};

} // namespace tessaroy::views
