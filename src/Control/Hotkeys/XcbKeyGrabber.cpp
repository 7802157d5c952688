/*
 * Turns a keysym and its modifiers into passive key grabs on the X server and reports the matching
 * presses. The constructor settles once whether keys can be grabbed; when they cannot, grab()
 * returns that reason and no event filter is installed. A successful grab() adds to `grabs_`, the
 * list that both the filter and ungrabAll() work from.
 */
#include "Control/Hotkeys/XcbKeyGrabber.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <array>

namespace tessaroy::control {

namespace {

// Caps Lock and the usual Num Lock modifier.
constexpr std::array<quint16, 4> lockVariants {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

struct KeySymbolsFree {
    void operator()(xcb_key_symbols_t* symbols) const { xcb_key_symbols_free(symbols); }
};

std::optional<QString> sessionProblem()
{
    // Tested before the platform name below, because a program under XWayland also runs on the xcb
    // platform; only the session type shows it.
    if (QGuiApplication::platformName() == u"wayland" || qEnvironmentVariable("XDG_SESSION_TYPE") == u"wayland")
        return QStringLiteral("System-wide hotkeys need an X11 session; this is a Wayland session");
    if (QGuiApplication::platformName() != u"xcb")
        return QStringLiteral("System-wide hotkeys need an X display (the display platform is \"%1\")")
            .arg(QGuiApplication::platformName());
    return std::nullopt;
}

} // namespace

XcbKeyGrabber::XcbKeyGrabber()
    : unavailable_(sessionProblem())
{
    if (unavailable_)
        return;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    connection_ = x11 ? x11->connection() : nullptr;
    if (!connection_) {
        unavailable_ = QStringLiteral("System-wide hotkeys need an X display, and none is connected");
        return;
    }
    // The base class's destructor takes the filter out again, so the destructor here only has to
    // release the keys.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

XcbKeyGrabber::~XcbKeyGrabber()
{
    ungrabAll();
}

std::optional<QString> XcbKeyGrabber::unavailableReason() const
{
    return unavailable_;
}

QList<quint32> XcbKeyGrabber::roots() const
{
    QList<quint32> windows;
    for (auto screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)); screen.rem > 0; xcb_screen_next(&screen))
        windows.append(screen.data->root);
    return windows;
}

std::expected<void, QString> XcbKeyGrabber::grab(KeyCombination combination)
{
    if (unavailable_)
        return std::unexpected(*unavailable_);
    const std::unique_ptr<xcb_key_symbols_t, KeySymbolsFree> symbols(xcb_key_symbols_alloc(connection_));
    xcb_keycode_t* keycodes = xcb_key_symbols_get_keycode(symbols.get(), combination.keysym);
    // The array is allocated with malloc and ends with XCB_NO_SYMBOL, so that value in front means
    // no key bears the keysym. Only the first keycode is used.
    if (!keycodes || keycodes[0] == XCB_NO_SYMBOL) {
        free(keycodes);
        return std::unexpected(QStringLiteral("the keyboard has no such key"));
    }
    const Grab taken {keycodes[0], combination};
    free(keycodes);
    for (quint32 root : roots()) {
        for (quint16 lock : lockVariants) {
            // The server matches modifiers exactly: Ctrl+Alt+Shift is 0x0d, but 0x1d with Num Lock
            // on. The checked request waits for the server's answer, so a refusal is known before
            // the next grab.
            const xcb_void_cookie_t cookie = xcb_grab_key_checked(connection_, 0, root,
                combination.modifiers | lock, taken.keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
                const bool held = error->error_code == XCB_ACCESS;
                free(error);
                // Gives back the variants already taken, so that a refused combination is not left
                // half grabbed.
                ungrab(taken);
                return std::unexpected(held ? QStringLiteral("another program holds this combination")
                                            : QStringLiteral("the X server refused the key grab"));
            }
        }
    }
    grabs_.append(taken);
    return {};
}

void XcbKeyGrabber::ungrab(const Grab& grab)
{
    for (quint32 root : roots()) {
        for (quint16 lock : lockVariants)
            xcb_ungrab_key(connection_, grab.keycode, root, grab.combination.modifiers | lock);
    }
}

void XcbKeyGrabber::ungrabAll()
{
    // While unavailable the list is empty, so roots() is not reached with a null connection.
    for (const Grab& grab : std::exchange(grabs_, {}))
        ungrab(grab);
    // Ungrab requests wait in xcb's buffer until it is flushed.
    if (connection_)
        xcb_flush(connection_);
}

bool XcbKeyGrabber::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || grabs_.isEmpty())
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client, so it is masked off.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    // Drops lock and mouse button bits: 0x1d becomes 0x0d and equals the combination as it was
    // asked for.
    const quint16 held = press->state & KeyCombination::modifierMask;
    for (const Grab& grab : grabs_) {
        if (grab.keycode == press->detail && grab.combination.modifiers == held) {
            if (pressed)
                pressed(grab.combination);
            return true;
        }
    }
    return false;
}

} // namespace tessaroy::control
