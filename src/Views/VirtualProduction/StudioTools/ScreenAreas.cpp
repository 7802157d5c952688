#include "Views/VirtualProduction/StudioTools/ScreenAreas.h"

#include <QGuiApplication>
#include <QScreen>

namespace tessaroy::views {

namespace {

class SystemScreenAreas final : public ScreenAreas {
public:
    SystemScreenAreas()
        : ScreenAreas(qApp)
    {
        for (QScreen* screen : QGuiApplication::screens())
            follow(screen);
        connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
            follow(screen);
            Q_EMIT changed();
        });
        // Queued: while the signal runs the removed screen is still in the list.
        connect(qApp, &QGuiApplication::screenRemoved, this, &ScreenAreas::changed, Qt::QueuedConnection);
    }

    QList<QRect> areas() const override
    {
        QList<QRect> found;
        for (const QScreen* screen : QGuiApplication::screens())
            found.append(screen->availableGeometry());
        return found;
    }

private:
    void follow(QScreen* screen) { connect(screen, &QScreen::availableGeometryChanged, this, &ScreenAreas::changed); }
};

} // namespace

ScreenAreas& ScreenAreas::system()
{
    // Owned by the application, so it goes with the screens it follows.
    static SystemScreenAreas* areas = new SystemScreenAreas;
    return *areas;
}

} // namespace tessaroy::views
