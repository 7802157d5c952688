// Where on the desktop a window can be seen: the available area of each screen that exists, in
// global coordinates, with a signal when screens come, go or change their areas. `system()`
// follows the application's screens; tests stand in screens of their own. Main thread only.
#pragma once

#include <QList>
#include <QObject>
#include <QRect>

namespace tessaroy::views {

class ScreenAreas : public QObject {
    Q_OBJECT
public:
    static ScreenAreas& system();

    virtual QList<QRect> areas() const = 0;

Q_SIGNALS:
    void changed();

protected:
    using QObject::QObject;
};

} // namespace tessaroy::views
