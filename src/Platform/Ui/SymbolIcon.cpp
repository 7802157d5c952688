/*
 * Turns a symbol name into a QIcon and remembers the result. On a cache miss, icon tries in turn
 * the icon theme through the sorted table, the plain symbol struck through for a name ending in
 * ".slash", and a framed letter, so a caller gets an icon to show for any name. tinted takes a
 * pixmap from that icon and recolours it. The cache and the one-time theme setup are
 * function-local statics changed without a lock, and drawing reads the application palette, so
 * calls belong on the GUI thread while a QGuiApplication exists.
 */
#include "Platform/Ui/SymbolIcon.h"

#include <QGuiApplication>
#include <QHash>
#include <QLineF>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QStandardPaths>

#include <algorithm>
#include <array>

namespace tessaroy::platform {

namespace {

// Sorted by symbol name, for the binary search in themeName().
constexpr std::array symbolTable = {
    SymbolIcon::Mapping {"antenna.radiowaves.left.and.right", "network-wireless"},
    SymbolIcon::Mapping {"apple.logo", "im-user"},
    SymbolIcon::Mapping {"arrow.clockwise", "view-refresh"},
    SymbolIcon::Mapping {"arrow.down.circle", "go-down"},
    SymbolIcon::Mapping {"arrow.down.circle.fill", "go-down"},
    SymbolIcon::Mapping {"arrow.down.right.and.arrow.up.left", "view-restore"},
    SymbolIcon::Mapping {"arrow.left.and.right", "transform-move-horizontal"},
    SymbolIcon::Mapping {"arrow.left.arrow.right", "exchange-positions"},
    SymbolIcon::Mapping {"arrow.right", "go-next"},
    SymbolIcon::Mapping {"arrow.triangle.swap", "exchange-positions"},
    SymbolIcon::Mapping {"arrow.up.and.down.and.arrow.left.and.right", "transform-move"},
    SymbolIcon::Mapping {"arrow.up.arrow.down.circle", "view-sort"},
    SymbolIcon::Mapping {"arrow.up.left.and.arrow.down.right", "view-fullscreen"},
    SymbolIcon::Mapping {"arrow.up.left.and.down.right", "view-fullscreen"},
    SymbolIcon::Mapping {"arrow.up.left.and.down.right.magnifyingglass", "zoom-fit-best"},
    SymbolIcon::Mapping {"arrow.up.right.and.down.left", "view-restore"},
    SymbolIcon::Mapping {"aspectratio", "zoom-fit-best"},
    SymbolIcon::Mapping {"backward.frame.fill", "media-skip-backward"},
    SymbolIcon::Mapping {"bookmark", "bookmarks"},
    SymbolIcon::Mapping {"books.vertical", "bookmarks"},
    SymbolIcon::Mapping {"brain", "view-statistics"},
    SymbolIcon::Mapping {"brain.head.profile", "im-user"},
    SymbolIcon::Mapping {"bubble.left.and.bubble.right", "dialog-messages"},
    SymbolIcon::Mapping {"cable.connector", "network-wired"},
    SymbolIcon::Mapping {"calendar", "view-calendar"},
    SymbolIcon::Mapping {"calendar.badge.plus", "resource-calendar-insert"},
    SymbolIcon::Mapping {"camera", "camera-photo-symbolic"},
    SymbolIcon::Mapping {"camera.aperture", "camera-photo-symbolic"},
    SymbolIcon::Mapping {"camera.circle", "camera-video-symbolic"},
    SymbolIcon::Mapping {"camera.fill", "camera-video-symbolic"},
    SymbolIcon::Mapping {"camera.filters", "view-filter"},
    SymbolIcon::Mapping {"camera.macro", "camera-photo-symbolic"},
    SymbolIcon::Mapping {"camera.metering.unknown", "camera-photo-symbolic"},
    SymbolIcon::Mapping {"camera.slash", "camera-off"},
    SymbolIcon::Mapping {"camera.tv", "tv"},
    SymbolIcon::Mapping {"camera.viewfinder", "camera-web-symbolic"},
    SymbolIcon::Mapping {"chair", "draw-cuboid"},
    SymbolIcon::Mapping {"chair.fill", "draw-cuboid"},
    SymbolIcon::Mapping {"checkerboard.rectangle", "emblem-photos-symbolic"},
    SymbolIcon::Mapping {"checkmark.circle", "dialog-ok"},
    SymbolIcon::Mapping {"checkmark.circle.fill", "dialog-ok-apply"},
    SymbolIcon::Mapping {"chevron.down", "go-down"},
    SymbolIcon::Mapping {"chevron.right", "go-next"},
    SymbolIcon::Mapping {"chevron.up", "go-up"},
    SymbolIcon::Mapping {"chromakey.image.processing", "color-picker"},
    SymbolIcon::Mapping {"chromakey.processing", "color-picker"},
    SymbolIcon::Mapping {"circle", "choice-round"},
    SymbolIcon::Mapping {"circle.fill", "media-record"},
    SymbolIcon::Mapping {"circle.lefthalf.filled", "contrast"},
    SymbolIcon::Mapping {"clock.fill", "chronometer"},
    SymbolIcon::Mapping {"cloud", "cloudstatus"},
    SymbolIcon::Mapping {"cloud.fill", "cloudstatus"},
    SymbolIcon::Mapping {"command", "configure-shortcuts"},
    SymbolIcon::Mapping {"command.circle.fill", "input-keyboard-symbolic"},
    SymbolIcon::Mapping {"cpu", "auth-sim-symbolic"},
    SymbolIcon::Mapping {"cube", "draw-cuboid"},
    SymbolIcon::Mapping {"cube.box", "package"},
    SymbolIcon::Mapping {"cube.box.fill", "package"},
    SymbolIcon::Mapping {"cube.transparent", "draw-cuboid"},
    SymbolIcon::Mapping {"cube.transparent.fill", "draw-cuboid"},
    SymbolIcon::Mapping {"cursorarrow", "edit-select"},
    SymbolIcon::Mapping {"display", "tv"},
    SymbolIcon::Mapping {"doc", "view-pages-single"},
    SymbolIcon::Mapping {"doc.on.doc", "edit-copy"},
    SymbolIcon::Mapping {"dot.circle.fill", "media-record"},
    SymbolIcon::Mapping {"dot.radiowaves.left.and.right", "network-wireless"},
    SymbolIcon::Mapping {"ellipsis", "view-more-horizontal-symbolic"},
    SymbolIcon::Mapping {"ellipsis.circle", "overflow-menu"},
    SymbolIcon::Mapping {"ellipsis.circle.fill", "overflow-menu"},
    SymbolIcon::Mapping {"emission.intensity", "brightness-high"},
    SymbolIcon::Mapping {"exclamationmark.triangle.fill", "dialog-warning-symbolic"},
    SymbolIcon::Mapping {"eye", "view-visible"},
    SymbolIcon::Mapping {"eye.fill", "view-visible"},
    SymbolIcon::Mapping {"eye.slash", "view-hidden"},
    SymbolIcon::Mapping {"eye.slash.fill", "view-hidden"},
    SymbolIcon::Mapping {"eyedropper.halffull", "color-picker"},
    SymbolIcon::Mapping {"figure.walk", "user"},
    SymbolIcon::Mapping {"flame", "special-effects-symbolic"},
    SymbolIcon::Mapping {"folder", "folder-symbolic"},
    SymbolIcon::Mapping {"folder.badge.plus", "folder-new"},
    SymbolIcon::Mapping {"folder.fill", "folder-symbolic"},
    SymbolIcon::Mapping {"forward.frame.fill", "media-skip-forward"},
    SymbolIcon::Mapping {"g.circle.fill", "im-google"},
    SymbolIcon::Mapping {"gamecontroller", "input-gamepad-symbolic"},
    SymbolIcon::Mapping {"gauge.with.dots.needle.67percent", "speedometer"},
    SymbolIcon::Mapping {"gear", "configure"},
    SymbolIcon::Mapping {"grid", "view-app-grid-symbolic"},
    SymbolIcon::Mapping {"icloud", "cloudstatus"},
    SymbolIcon::Mapping {"icloud.and.arrow.down", "cloud-download"},
    SymbolIcon::Mapping {"icloud.fill", "cloudstatus"},
    SymbolIcon::Mapping {"icloud.slash", "network-offline"},
    SymbolIcon::Mapping {"info.circle.fill", "help-about-symbolic"},
    SymbolIcon::Mapping {"keyboard", "input-keyboard-symbolic"},
    SymbolIcon::Mapping {"light.max", "brightness-high"},
    SymbolIcon::Mapping {"lightbulb", "games-hint"},
    SymbolIcon::Mapping {"lightbulb.fill", "games-hint"},
    SymbolIcon::Mapping {"link", "insert-link"},
    SymbolIcon::Mapping {"link.circle", "insert-link"},
    SymbolIcon::Mapping {"link.slash", "remove-link"},
    SymbolIcon::Mapping {"list.bullet", "view-list-details"},
    SymbolIcon::Mapping {"list.bullet.rectangle", "view-list-text"},
    SymbolIcon::Mapping {"list.bullet.rectangle.portrait.fill", "view-list-text"},
    SymbolIcon::Mapping {"location", "mark-location"},
    SymbolIcon::Mapping {"location.fill", "mark-location"},
    SymbolIcon::Mapping {"lock.fill", "object-locked"},
    SymbolIcon::Mapping {"lock.open", "object-unlocked"},
    SymbolIcon::Mapping {"lock.open.fill", "object-unlocked"},
    SymbolIcon::Mapping {"magnet.fill", "snap-bounding-box"},
    SymbolIcon::Mapping {"magnifyingglass", "edit-find"},
    SymbolIcon::Mapping {"magnifyingglass.circle", "edit-find"},
    SymbolIcon::Mapping {"mic", "audio-input-microphone"},
    SymbolIcon::Mapping {"mic.circle", "audio-input-microphone"},
    SymbolIcon::Mapping {"mic.fill", "audio-input-microphone"},
    SymbolIcon::Mapping {"mic.slash.fill", "microphone-sensitivity-muted"},
    SymbolIcon::Mapping {"minus.circle", "list-remove"},
    SymbolIcon::Mapping {"minus.rectangle", "list-remove"},
    SymbolIcon::Mapping {"move.3d", "transform-move"},
    SymbolIcon::Mapping {"multiply.circle", "dialog-close"},
    SymbolIcon::Mapping {"music.note", "music-note-16th"},
    SymbolIcon::Mapping {"network", "network-wired"},
    SymbolIcon::Mapping {"paintbrush", "draw-brush"},
    SymbolIcon::Mapping {"paintpalette", "color-fill"},
    SymbolIcon::Mapping {"paintpalette.tv", "color-fill"},
    SymbolIcon::Mapping {"pause.fill", "media-playback-pause"},
    SymbolIcon::Mapping {"person", "user"},
    SymbolIcon::Mapping {"person.2", "user-group-new"},
    SymbolIcon::Mapping {"person.2.circle", "user-group-new"},
    SymbolIcon::Mapping {"person.2.fill", "user-group-new"},
    SymbolIcon::Mapping {"person.crop.rectangle", "user-identity"},
    SymbolIcon::Mapping {"person.crop.rectangle.badge.plus", "list-add-user"},
    SymbolIcon::Mapping {"photo.fill", "emblem-photos-symbolic"},
    SymbolIcon::Mapping {"photo.tv", "tv"},
    SymbolIcon::Mapping {"pianokeys", "emblem-music-symbolic"},
    SymbolIcon::Mapping {"play.circle", "media-playback-start"},
    SymbolIcon::Mapping {"play.circle.fill", "media-playback-start"},
    SymbolIcon::Mapping {"play.fill", "media-playback-start"},
    SymbolIcon::Mapping {"play.rectangle", "emblem-videos-symbolic"},
    SymbolIcon::Mapping {"play.rectangle.fill", "emblem-videos-symbolic"},
    SymbolIcon::Mapping {"plus", "list-add"},
    SymbolIcon::Mapping {"plus.app", "list-add"},
    SymbolIcon::Mapping {"plus.circle", "list-add"},
    SymbolIcon::Mapping {"plus.circle.dashed", "list-add"},
    SymbolIcon::Mapping {"plus.circle.fill", "list-add"},
    SymbolIcon::Mapping {"plus.rectangle.on.folder", "folder-new"},
    SymbolIcon::Mapping {"presentation", "view-presentation-symbolic"},
    SymbolIcon::Mapping {"rays", "brightness-high"},
    SymbolIcon::Mapping {"record.circle", "media-record"},
    SymbolIcon::Mapping {"rectangle", "draw-rectangle"},
    SymbolIcon::Mapping {"rectangle.3.group", "view-grid-symbolic"},
    SymbolIcon::Mapping {"rectangle.3.group.fill", "view-grid-symbolic"},
    SymbolIcon::Mapping {"rectangle.and.hand.point.up.left", "input-touchpad-symbolic"},
    SymbolIcon::Mapping {"rectangle.badge.minus", "list-remove"},
    SymbolIcon::Mapping {"rectangle.badge.plus", "list-add"},
    SymbolIcon::Mapping {"rectangle.center.inset", "align-horizontal-center"},
    SymbolIcon::Mapping {"rectangle.fill", "draw-rectangle"},
    SymbolIcon::Mapping {"rectangle.grid.1x2", "view-split-top-bottom"},
    SymbolIcon::Mapping {"rectangle.grid.2x2", "view-grid-symbolic"},
    SymbolIcon::Mapping {"rectangle.grid.3x2", "view-app-grid-symbolic"},
    SymbolIcon::Mapping {"rectangle.on.rectangle", "osd-duplicate"},
    SymbolIcon::Mapping {"rectangle.portrait", "page-simple"},
    SymbolIcon::Mapping {"rectangle.portrait.and.arrow.forward", "system-log-out"},
    SymbolIcon::Mapping {"rectangle.portrait.fill", "draw-rectangle"},
    SymbolIcon::Mapping {"rectangle.resize", "transform-scale"},
    SymbolIcon::Mapping {"rectangle.roundedtop", "window"},
    SymbolIcon::Mapping {"rectangle.stack", "layer-visible-on"},
    SymbolIcon::Mapping {"rectangle.stack.fill", "layer-visible-on"},
    SymbolIcon::Mapping {"rectangle.topthird.inset", "view-split-top-bottom"},
    SymbolIcon::Mapping {"repeat", "media-playlist-repeat"},
    SymbolIcon::Mapping {"rotate.3d", "rotation-allowed-symbolic"},
    SymbolIcon::Mapping {"rotate.3d.fill", "rotation-allowed-symbolic"},
    SymbolIcon::Mapping {"rotate.right", "object-rotate-right"},
    SymbolIcon::Mapping {"safari", "map-globe"},
    SymbolIcon::Mapping {"scale.3d", "transform-scale"},
    SymbolIcon::Mapping {"scope", "crosshairs"},
    SymbolIcon::Mapping {"sidebar.left", "sidebar-expand-left"},
    SymbolIcon::Mapping {"sidebar.right", "sidebar-expand-right"},
    SymbolIcon::Mapping {"slider.horizontal.3", "configure"},
    SymbolIcon::Mapping {"sparkles", "tools-wizard"},
    SymbolIcon::Mapping {"speaker", "audio-speakers-symbolic"},
    SymbolIcon::Mapping {"speaker.2", "audio-volume-medium"},
    SymbolIcon::Mapping {"speaker.3", "audio-volume-high"},
    SymbolIcon::Mapping {"speaker.3.fill", "audio-volume-high"},
    SymbolIcon::Mapping {"speaker.slash.fill", "audio-volume-muted"},
    SymbolIcon::Mapping {"speaker.wave.2", "audio-volume-medium"},
    SymbolIcon::Mapping {"speaker.wave.2.fill", "audio-volume-medium"},
    SymbolIcon::Mapping {"speaker.wave.3", "audio-volume-high"},
    SymbolIcon::Mapping {"speaker.wave.3.fill", "audio-volume-high"},
    SymbolIcon::Mapping {"speedometer", "speedometer"},
    SymbolIcon::Mapping {"square", "draw-rectangle"},
    SymbolIcon::Mapping {"square.and.arrow.down", "document-save"},
    SymbolIcon::Mapping {"square.and.arrow.down.fill", "document-save"},
    SymbolIcon::Mapping {"square.and.arrow.up", "document-export"},
    SymbolIcon::Mapping {"square.dashed", "select-rectangular"},
    SymbolIcon::Mapping {"square.grid.3x3", "view-app-grid-symbolic"},
    SymbolIcon::Mapping {"square.stack.3d.up", "object-order-front"},
    SymbolIcon::Mapping {"squareshape.split.3x3", "view-app-grid-symbolic"},
    SymbolIcon::Mapping {"star.circle", "rating"},
    SymbolIcon::Mapping {"star.fill", "rating"},
    SymbolIcon::Mapping {"stethoscope", "tools-report-bug"},
    SymbolIcon::Mapping {"stethoscope.circle", "tools-report-bug"},
    SymbolIcon::Mapping {"stop.circle.fill", "media-playback-stop"},
    SymbolIcon::Mapping {"stop.fill", "media-playback-stop"},
    SymbolIcon::Mapping {"sun.max", "brightness-high"},
    SymbolIcon::Mapping {"terminal", "dialog-scripts"},
    SymbolIcon::Mapping {"textformat", "draw-text"},
    SymbolIcon::Mapping {"textformat.abc", "draw-text"},
    SymbolIcon::Mapping {"thermometer", "temperature-normal"},
    SymbolIcon::Mapping {"timer", "chronometer"},
    SymbolIcon::Mapping {"transform.scale", "transform-scale"},
    SymbolIcon::Mapping {"trash", "edit-delete"},
    SymbolIcon::Mapping {"tray", "mail-folder-inbox"},
    SymbolIcon::Mapping {"triangle", "draw-triangle"},
    SymbolIcon::Mapping {"tv", "tv"},
    SymbolIcon::Mapping {"tv.and.hifispeaker", "tv"},
    SymbolIcon::Mapping {"tv.and.hifispeaker.fill", "tv"},
    SymbolIcon::Mapping {"tv.circle", "tv"},
    SymbolIcon::Mapping {"tv.circle.fill", "tv"},
    SymbolIcon::Mapping {"tv.fill", "tv"},
    SymbolIcon::Mapping {"video", "camera-video-symbolic"},
    SymbolIcon::Mapping {"video.3d", "camera-video-symbolic"},
    SymbolIcon::Mapping {"video.badge.ellipsis", "camera-video-symbolic"},
    SymbolIcon::Mapping {"video.bubble.left.fill", "camera-video-symbolic"},
    SymbolIcon::Mapping {"video.circle", "camera-video-symbolic"},
    SymbolIcon::Mapping {"video.circle.fill", "camera-video-symbolic"},
    SymbolIcon::Mapping {"video.fill", "camera-video-symbolic"},
    SymbolIcon::Mapping {"video.slash", "camera-off"},
    SymbolIcon::Mapping {"video.tv", "tv"},
    SymbolIcon::Mapping {"viewfinder", "camera-web-symbolic"},
    SymbolIcon::Mapping {"viewfinder.circle", "camera-web-symbolic"},
    SymbolIcon::Mapping {"wand.and.stars", "tools-wizard"},
    SymbolIcon::Mapping {"wand.and.stars.inverse", "tools-wizard"},
    SymbolIcon::Mapping {"waveform", "view-media-visualization"},
    SymbolIcon::Mapping {"waveform.path", "view-media-visualization"},
    SymbolIcon::Mapping {"waveform.path.ecg", "view-media-visualization"},
    SymbolIcon::Mapping {"wrench.and.screwdriver.fill", "tools"},
    SymbolIcon::Mapping {"xmark", "edit-delete-remove"},
    SymbolIcon::Mapping {"xmark.circle.fill", "dialog-close"},
};

// Breeze ships with the application's packages; it stands behind whatever theme the user
// has, and serves alone where the desktop names none (or only the bare "hicolor").
void prepareIconTheme()
{
    // The setup runs once per process, on the first cache miss. A theme name that the application
    // sets later is not looked at again here.
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    const QString breeze = QStringLiteral("breeze");
    const QString bare = QStringLiteral("hicolor");
    // Paths already set keep their place at the front. The standard data folders are only
    // appended, and only when absent, so no folder is listed twice and none that was configured
    // gets lost.
    QStringList searchPaths = QIcon::themeSearchPaths();
    // locateAll returns the folders that exist, in the platform's order of preference, which puts
    // the user's own data folder ahead of the system-wide ones.
    const auto iconFolders = QStandardPaths::locateAll(
        QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory);
    for (const QString& folder : iconFolders)
        if (!searchPaths.contains(folder))
            searchPaths << folder;
    QIcon::setThemeSearchPaths(searchPaths);
    // There are three outcomes. Without a usable theme, breeze becomes the theme itself; with a
    // real theme but no useful fallback, breeze becomes the fallback; with both set to something
    // real, neither is touched.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == bare)
        QIcon::setThemeName(breeze);
    else if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == bare)
        QIcon::setFallbackThemeName(breeze);
}

// The plain symbol with a stroke from its top left to its bottom right, a clear gap along each
// side so that the stroke reads across a filled shape too.
QIcon struckThrough(const QIcon& plain)
{
    // The colour is read once and painted into the pixmaps, so an icon made here keeps it even if
    // the palette changes later. The plain icon must not be null, as a null pixmap cannot be
    // painted on; icon() meets this because its own last step draws one.
    const QColor ink = QGuiApplication::palette().color(QPalette::WindowText);
    QIcon icon;
    // QIcon serves other sizes by scaling these pixmaps down and does not enlarge them, so a
    // request above 48 can come back at 48.
    for (const int sizePx : {16, 22, 32, 48}) {
        // The ratio of 1.0 asks for sizePx real pixels whatever the scaling of the screen, so the
        // stroke widths below are in real pixels too.
        QPixmap pixmap = plain.pixmap(QSize(sizePx, sizePx), 1.0);
        // Measured on the pixmap received, because an icon may return one smaller than was asked
        // for; the stroke then still fits inside it.
        const QSizeF side = pixmap.size();
        // The ends stay a tenth in from the corners, which leaves room for the round caps. On a 48
        // pixel square the stroke runs from (4.8, 4.8) to (43.2, 43.2).
        const QLineF stroke(side.width() * 0.1, side.height() * 0.1, side.width() * 0.9, side.height() * 0.9);
        // The floor of 1.5 decides below 18 pixels: 16 / 12 is about 1.33 and would look faint,
        // while 48 / 12 gives 4.
        const qreal width = std::max(1.5, sizePx / 12.0);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // The first pass erases. Clear mode makes the covered pixels transparent whatever the
        // pen's colour, so the gap shows the real background behind the icon and not a painted
        // guess at it.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        // Three stroke widths are cleared and the middle one is inked afterwards, leaving one
        // width free on each side. At 48 pixels that is a band of 12 with a stroke of 4 in it.
        painter.setPen(QPen(Qt::transparent, 3 * width, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(stroke);
        // Without the return to normal blending, the second line would erase again instead of
        // drawing.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setPen(QPen(ink, width, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(stroke);
        // Ended by hand because the destructor would run only after addPixmap has taken its copy.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

// Hands out a view of the static table, not a copy, so it stays valid for the life of the program.
// The rows come in symbol name order.
std::span<const SymbolIcon::Mapping> SymbolIcon::mappings()
{
    return symbolTable;
}

// Returns the theme's name for an exact symbol name, or an empty view when the table has no such
// row. The match is case-sensitive, and no part of a dotted name is tried by itself: a variant
// ending in ".fill" needs its own row.
std::string_view SymbolIcon::themeName(std::string_view symbolName)
{
    // The search needs the rows in byte order, where a dot comes before digits and letters:
    // "square.stack.3d.up" stands before "squareshape.split.3x3". A row added out of order can
    // hide itself or its neighbours from the search.
    const auto found = std::lower_bound(symbolTable.begin(), symbolTable.end(), symbolName,
        [](const Mapping& entry, std::string_view name) { return entry.symbolName < name; });
    // lower_bound stops at the first row not less than the name, so a missing name lands on a
    // neighbour: "camera.zoom" would stop at "chair". Hence the comparison for equality, after the
    // end check, since the end must not be dereferenced.
    if (found == symbolTable.end() || found->symbolName != symbolName)
        return {};
    return found->themeName;
}

// Draws the first character of the name in upper case inside a rounded frame, or "?" for an empty
// name. It marks a missing icon without identifying it: two unmapped names that begin with the
// same letter look alike.
QIcon SymbolIcon::drawnFallback(std::string_view symbolName)
{
    const QChar letter
        = symbolName.empty() ? QLatin1Char('?') : QChar::fromLatin1(symbolName.front()).toUpper();
    const QColor ink = QGuiApplication::palette().color(QPalette::WindowText);
    QIcon icon;
    for (const int sizePx : {16, 22, 32, 48}) {
        QPixmap pixmap(sizePx, sizePx);
        // A new QPixmap starts with undefined content, so it has to be cleared before anything is
        // drawn on it.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // The frame grows with the size: 1 pixel wide at 16, 2 at 32 and 3 at 48.
        painter.setPen(QPen(ink, std::max(1.0, sizePx / 16.0)));
        // A pen is centred on its path, so an outline on the very edge would lose half its width;
        // moving it in by a pixel per side keeps it visible. The corner radius is a fifth of the
        // size, 3.2 at 16 pixels.
        painter.drawRoundedRect(QRectF(pixmap.rect()).adjusted(1, 1, -1, -1), sizePx / 5.0, sizePx / 5.0);
        QFont font = painter.font();
        // Integer arithmetic that multiplies first: the sizes give letters of 10, 14, 21 and 32
        // pixels. Written as 2 / 3 * sizePx it would be 0.
        font.setPixelSize(sizePx * 2 / 3);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(letter));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// Looks a symbol up once and answers later calls from the cache. It calls itself for names ending
// in ".slash", so one request can add more than one entry.
QIcon SymbolIcon::icon(std::string_view symbolName)
{
    // It gains an entry for each distinct name and is not emptied. Drawn icons are kept as well,
    // so they stay in the colours of the palette they were made with.
    static QHash<QString, QIcon> cache;
    // The key is a copy of the characters, because the caller's view need not outlive this call.
    const QString key = QString::fromUtf8(symbolName.data(), qsizetype(symbolName.size()));
    // constFind looks without detaching the hash, and QIcon shares its data, so a hit costs little
    // more than the key.
    if (const auto cached = cache.constFind(key); cached != cache.constEnd())
        return *cached;

    // Has to come before fromTheme, which could otherwise search without breeze behind the user's
    // theme.
    prepareIconTheme();
    const std::string_view mapped = themeName(symbolName);
    QIcon found;
    // A symbol without a row skips the theme, and a theme without the icon yields a null one; both
    // go on to the steps below. The length is passed along because a string_view need not end in a
    // zero.
    if (!mapped.empty())
        found = QIcon::fromTheme(QString::fromLatin1(mapped.data(), qsizetype(mapped.size())));
    constexpr std::string_view slash = ".slash";
    // "mic.slash" has no row, so it is cut to "mic" (9 - 6 = 3 characters), whose icon is then
    // struck through. "camera.slash" comes here only when the theme lacks "camera-off". Each pass
    // takes six characters off, so the recursion ends; the bare name ".slash" becomes the empty
    // name and gives a struck "?". A name such as "mic.slash.fill" does not end in the suffix and
    // goes on to the letter.
    if (found.isNull() && symbolName.ends_with(slash))
        found = struckThrough(icon(symbolName.substr(0, symbolName.size() - slash.size())));
    if (found.isNull())
        found = drawnFallback(symbolName);
    // By now a nested call has already stored the plain symbol. No iterator into the hash is held
    // across that call, so its insertion cannot invalidate one.
    cache.insert(key, found);
    return found;
}

// Uses the icon as a stencil: its alpha gives the shape and its own colours are lost, so a
// multicoloured theme icon comes out in a single colour. The result can be smaller than the size
// asked for if the icon has nothing larger.
QPixmap SymbolIcon::tinted(
    std::string_view symbolName, QSize size, const QColor& color, qreal devicePixelRatio)
{
    // Painting detaches this pixmap from the data it shares, so the cached icon keeps its colours.
    QPixmap pixmap = icon(symbolName).pixmap(size, devicePixelRatio);
    QPainter tint(&pixmap);
    // SourceIn keeps the fill only as far as the pixmap is already opaque: a solid pixel takes the
    // full colour, a half-covered edge pixel takes half of it, and a clear one stays clear. With
    // the default mode the fill would cover the whole rectangle.
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // rect() counts device pixels while the painter works in logical ones, so at a ratio of 2 this
    // rectangle reaches past the pixmap and is clipped to it.
    tint.fillRect(pixmap.rect(), color);
    return pixmap;
}

} // namespace tessaroy::platform
