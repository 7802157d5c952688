// The displays of Qt's screens. A screen's identifier is stable for as long as the screen exists and
// across scans: a hash of its name, manufacturer and serial number with its X screen number, so that
// separate X screens with the same name and origin (as Xvfb gives them) are told apart. The first
// screen is the main display. A display is named by its maker and model with its connector, as
// "Acme Q27 (DP-1)". Follows screens coming, going and changing geometry.
// Main thread only.
#pragma once

#include "Output/DisplayProvider.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <QObject>

class QScreen;

namespace tessaroy::output {

class ScreenDisplayProvider final : public QObject, public DisplayProvider {
    Q_OBJECT
public:
    ScreenDisplayProvider();

    std::optional<std::vector<SystemDisplay>> activeDisplays() const override;
    std::expected<std::unique_ptr<OutputSurface>, ExternalDisplayError> openSurface(
        const DisplayInfo& display) override;

    static std::uint32_t displayID(const QScreen& screen);
    // Maker and model with the connector, or whichever of them the system knows.
    static QString displayName(const QScreen& screen);
    // Qt gives each X screen a virtual desktop of its own: the screen's desktop's place among them.
    static int xScreenNumber(const QScreen& screen);

private:
    void watch(QScreen* screen);
};

} // namespace tessaroy::output
