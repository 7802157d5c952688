/*
 * Turns Qt's current screens into plain display values and opens an output window on the screen
 * such a value stands for. Nothing is cached: scanning and opening each walk the live screen list,
 * and the identifier computed from a screen's properties is the one link between them. Screens
 * coming, going, moving or changing rank all end in the same displaysChanged signal, which carries
 * no details, so a listener has to scan again.
 */
#include "Output/ScreenDisplayProvider.h"

#include "Output/OutputWindow.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QScreen>

namespace tessaroy::output {

ScreenDisplayProvider::ScreenDisplayProvider()
{
    // Screens that are already there raise no screenAdded, so they are watched from here.
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watch(screen);
        displaysChanged.emit();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, [this](QScreen*) { displaysChanged.emit(); });
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, [this](QScreen*) { displaysChanged.emit(); });
}

void ScreenDisplayProvider::watch(QScreen* screen)
{
    // Qt drops this connection when the screen is destroyed, so a removal has nothing to undo.
    connect(screen, &QScreen::geometryChanged, this, [this](const QRect&) { displaysChanged.emit(); });
}

int ScreenDisplayProvider::xScreenNumber(const QScreen& screen)
{
    QList<const QScreen*> desktops;
    for (const QScreen* other : QGuiApplication::screens()) {
        const QList<QScreen*> siblings = other->virtualSiblings();
        // The first sibling stands for the whole desktop. With A and B on one desktop and C on
        // another, the list grows to A, C and the numbers are 0, 0 and 1.
        const QScreen* desktop = siblings.isEmpty() ? other : siblings.first();
        if (!desktops.contains(desktop))
            desktops.append(desktop);
        if (other == &screen)
            return int(desktops.indexOf(desktop));
    }
    return 0;
}

std::uint32_t ScreenDisplayProvider::displayID(const QScreen& screen)
{
    // The line breaks keep the fields apart: "ab" with "c" must not hash like "a" with "bc".
    const QString key = screen.name() + u'\n' + screen.manufacturer() + u'\n' + screen.serialNumber() + u'\n'
        + QString::number(xScreenNumber(screen));
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1);
    std::uint32_t id = 0;
    // Bytes 01 02 03 04 give 0x01020304. Without the unsigned cast a byte of 0x80 or more could be
    // sign-extended and overwrite those before it.
    for (int index = 0; index < 4; ++index)
        id = (id << 8) | std::uint8_t(digest[index]);
    // Keeps 0 free for "no display".
    return id == 0 ? 1 : id;
}

QString ScreenDisplayProvider::displayName(const QScreen& screen)
{
    const QString maker = screen.manufacturer().simplified();
    QString model = screen.model().simplified();
    // Some monitors put their maker in the model already.
    if (!maker.isEmpty() && !model.startsWith(maker, Qt::CaseInsensitive))
        model = model.isEmpty() ? maker : maker + u' ' + model;
    const QString connector = screen.name().simplified();
    // With one part missing the other stands alone, without brackets; with both missing the name
    // is empty.
    if (model.isEmpty() || connector.isEmpty())
        return model.isEmpty() ? connector : model;
    return model + QStringLiteral(" (") + connector + u')';
}

std::optional<std::vector<SystemDisplay>> ScreenDisplayProvider::activeDisplays() const
{
    std::vector<SystemDisplay> displays;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        SystemDisplay display;
        display.id = displayID(*screen);
        display.bounds = screen->geometry();
        display.isMain = screen == primary;
        display.isActive = true;
        display.name = displayName(*screen);
        if (screen->refreshRate() > 0)
            display.refreshRate = screen->refreshRate();
        displays.push_back(display);
    }
    return displays;
}

std::expected<std::unique_ptr<OutputSurface>, ExternalDisplayError> ScreenDisplayProvider::openSurface(
    const DisplayInfo& display)
{
    // A screen that went away since the scan matches nothing here and ends in the error.
    for (QScreen* screen : QGuiApplication::screens())
        if (displayID(*screen) == display.id)
            return std::make_unique<OutputWindow>(*screen);
    return std::unexpected(ExternalDisplayError::noMatchingScreen(display.name));
}

} // namespace tessaroy::output
