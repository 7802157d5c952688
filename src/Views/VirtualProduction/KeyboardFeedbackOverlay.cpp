/*
 * Paints the controller's message as a glowing card in the parent's top right corner and animates
 * it in and out. A change in the controller leads to follow(), which places and shows the widget
 * or starts its departure. The animation drives m_presence, from which paintEvent derives both
 * opacity and scale. The widget is larger than the card by glowRadius on every side, and place(),
 * cardGeometry() and paintEvent() must agree on that.
 */
#include "Views/VirtualProduction/KeyboardFeedbackOverlay.h"

#include "Views/VirtualProduction/StudioTools/StudioToolsStyle.h"

#include "Platform/Ui/SymbolIcon.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>

namespace tessaroy::views {

namespace {

constexpr int iconSize = 16;
constexpr int iconSpacing = 12;
constexpr int horizontalPadding = 16;
constexpr int verticalPadding = 10;
constexpr qreal cornerRadius = 8;
constexpr int transitionMilliseconds = 300;

// Used for both measuring and drawing; with two different fonts the text would no longer fit the
// card.
QFont messageFont()
{
    return StudioToolsStyle::systemFont(14, QFont::Medium);
}

} // namespace

KeyboardFeedbackOverlay::KeyboardFeedbackOverlay(KeyboardFeedbackController& controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_transition(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("keyboardFeedback"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    m_transition->setDuration(transitionMilliseconds);
    connect(m_transition, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_presence = value.toDouble();
        update();
    });
    // Hiding waits for the fade to end, and is skipped when the animation that ended was an
    // appearance. Stopping the animation midway does not emit finished, so a reversed fade does
    // not hide the widget.
    connect(m_transition, &QVariantAnimation::finished, this, [this] {
        if (!m_controller.isVisible)
            hide();
    });
    if (parent)
        parent->installEventFilter(this);
    // Queued, so follow() runs after showFeedback has set message, colour and visibility, and sees
    // them together. Several queued calls do no harm, as follow() just reads the current state.
    m_subscriptions += controller.objectWillChange.connect(this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { follow(); }, Qt::QueuedConnection);
    });
    hide();
}

QRect KeyboardFeedbackOverlay::cardGeometry() const
{
    return geometry().adjusted(glowRadius, glowRadius, -glowRadius, -glowRadius);
}

bool KeyboardFeedbackOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // The card hangs from the parent's right edge, so a new parent width moves it. The event is
    // passed on, not consumed.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void KeyboardFeedbackOverlay::follow()
{
    // The controller's isVisible says whether a message is wanted; the widget's own isVisible()
    // below says whether it is still on screen, which lasts until the fade is over.
    if (!m_controller.isVisible) {
        if (isVisible())
            animateTo(0);
        return;
    }
    setAccessibleName(m_controller.currentMessage);
    // Placed before it is shown, so a new message never appears at the old message's size.
    place();
    show();
    raise();
    animateTo(1);
    update();
}

void KeyboardFeedbackOverlay::place()
{
    const QString& message = m_controller.currentMessage.get();
    const QFontMetrics metrics(messageFont());
    // An empty message drops the gap along with the text. For a text 100 wide this is 112, and the
    // card becomes 32 + 16 + 112 = 160 wide.
    const int textWidth = message.isEmpty() ? 0 : iconSpacing + metrics.horizontalAdvance(message);
    const QSize card(2 * horizontalPadding + iconSize + textWidth,
        2 * verticalPadding + std::max(iconSize, metrics.height()));
    const int hostWidth = parentWidget() ? parentWidget()->width() : card.width() + 2 * inset;
    setGeometry(hostWidth - inset - card.width() - glowRadius, inset - glowRadius,
        card.width() + 2 * glowRadius, card.height() + 2 * glowRadius);
}

void KeyboardFeedbackOverlay::animateTo(double presence)
{
    const bool appearing = presence > m_presence;
    // Already heading there: restarting would stretch the transition each time another change
    // arrives.
    if (m_transition->state() == QAbstractAnimation::Running
        && m_transition->endValue().toDouble() == presence)
        return;
    m_transition->stop();
    // A message that replaces a fully shown one ends here; follow() then repaints it without a
    // second entrance.
    if (m_presence == presence)
        return;
    // Appearing springs past full size a little; going eases out.
    m_transition->setEasingCurve(appearing ? QEasingCurve::OutBack : QEasingCurve::OutCubic);
    // Starts from the present value, so a message arriving during a fade at 0.4 grows from 0.4
    // without a jump.
    m_transition->setStartValue(m_presence);
    m_transition->setEndValue(presence);
    m_transition->start();
}

void KeyboardFeedbackOverlay::paintEvent(QPaintEvent*)
{
    const QColor color = m_controller.currentColor;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The appearing curve overshoots 1, which suits the scale but not an opacity, so just the
    // opacity is clamped.
    painter.setOpacity(std::clamp(m_presence, 0.0, 1.0));
    const qreal scale = hiddenScale + (1 - hiddenScale) * m_presence;
    const QPointF centre = QRectF(rect()).center();
    // Moving the centre to the origin and back makes the card grow around its middle instead of
    // its top left corner.
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);

    const QRectF card = QRectF(rect()).adjusted(glowRadius, glowRadius, -glowRadius, -glowRadius);
    // The glow: rings fading outwards, 30 % of the colour at the card's edge.
    for (int ring = glowRadius; ring > 0; --ring) {
        QColor glow = color;
        // The pen is 2 wide while the rings step by 1, so neighbours overlap; halving the alpha
        // makes two overlapping rings add up to roughly the intended strength. Dividing by
        // glowRadius + 1 keeps the outermost ring faintly visible.
        glow.setAlphaF(0.3 * (1.0 - qreal(ring) / (glowRadius + 1)) / 2);
        painter.setPen(QPen(glow, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(
            card.adjusted(-ring, -ring, ring, ring), cornerRadius + ring, cornerRadius + ring);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, qRound(0.85 * 255)));
    painter.drawRoundedRect(card, cornerRadius, cornerRadius);
    painter.setPen(QPen(color, 2));
    painter.setBrush(Qt::NoBrush);
    // The outline is centred on its path, so drawing it 1 inside with radius 7 puts its outer edge
    // exactly on the card's edge with radius 8.
    painter.drawRoundedRect(card.adjusted(1, 1, -1, -1), cornerRadius - 1, cornerRadius - 1);

    const QRectF content
        = card.adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
    const QPointF iconCorner(content.left(), content.center().y() - iconSize / 2.0);
    painter.drawPixmap(iconCorner,
        platform::SymbolIcon::tinted("keyboard", QSize(iconSize, iconSize), color, devicePixelRatioF()));
    painter.setPen(Qt::white);
    painter.setFont(messageFont());
    // The text starts 16 + 12 = 28 right of the content's edge, the same room that place()
    // reserved for the icon and the gap.
    painter.drawText(content.adjusted(iconSize + iconSpacing, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
        m_controller.currentMessage.get());
}

} // namespace tessaroy::views
