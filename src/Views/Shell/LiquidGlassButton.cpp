/*
 * Draws a push button by hand: a tinted glass shape with shadow, outline, optional icon and text,
 * while QPushButton still handles the input. The pressed and released signals send m_press towards
 * 1 or 0, its callback asks for a repaint, and paintEvent() takes scale, shadow and tint from the
 * value reached so far. The size passed to the constructor settles the font at once and the
 * padding whenever sizeHint() is asked.
 */
#include "Views/Shell/LiquidGlassButton.h"

#include "Platform/Ui/FontRole.h"
#include "Views/Controls/CurveAnimation.h"
#include "Views/Shell/LiquidGlassPanel.h"

#include <QIcon>
#include <QPainter>

#include <algorithm>

namespace tessaroy::views {

namespace {

platform::FontRole fontRole(LiquidGlassButton::ButtonSize size)
{
    switch (size) {
    case LiquidGlassButton::ButtonSize::small:
        return platform::FontRole::caption;
    case LiquidGlassButton::ButtonSize::medium:
        return platform::FontRole::callout;
    case LiquidGlassButton::ButtonSize::large:
        return platform::FontRole::body;
    }
    return platform::FontRole::body;
}

} // namespace

QMarginsF LiquidGlassButton::padding(ButtonSize size)
{
    switch (size) {
    case ButtonSize::small:
        return {12, 6, 12, 6};
    case ButtonSize::medium:
        return {16, 8, 16, 8};
    case ButtonSize::large:
        return {20, 12, 20, 12};
    }
    return {};
}

LiquidGlassButton::LiquidGlassButton(const QString& text, QColor accentColor, ButtonSize size,
    TahoeDesign::Material material, double cornerRadius, QWidget* parent)
    : QPushButton(text, parent)
    , m_accentColor(accentColor)
    , m_size(size)
    , m_material(material)
    , m_cornerRadius(cornerRadius)
{
    QFont font = platform::font(fontRole(size));
    font.setWeight(QFont::Medium);
    setFont(font);
    m_press = new CurveAnimation(
        TahoeAnimations::buttonPress, [this](double) { update(); }, this);
    // Dragging off a held button also emits released, and dragging back onto it pressed, so the
    // button rises and sinks with the pointer.
    connect(this, &QPushButton::pressed, m_press, [this] { m_press->runTo(1.0); });
    connect(this, &QPushButton::released, m_press, [this] { m_press->runTo(0.0); });
}

QColor LiquidGlassButton::backdropColor(
    QColor accentColor, TahoeDesign::Material material, double pressAmount)
{
    // The material's fill is flattened onto the panel colour first; the accent then goes over it
    // at 0.1 when released, 0.2 half pressed and 0.3 fully pressed.
    const QColor glass = TahoeDesign::over(TahoeDesign::fill(material), TahoeDesign::Colors::panelSurface);
    return TahoeDesign::over(TahoeDesign::withOpacity(accentColor, 0.1 + 0.2 * pressAmount), glass);
}

QColor LiquidGlassButton::labelColor(bool enabled)
{
    return enabled ? TahoeDesign::Colors::primaryText : TahoeDesign::Colors::secondaryText;
}

void LiquidGlassButton::setAccentColor(QColor accentColor)
{
    m_accentColor = accentColor;
    update();
}

double LiquidGlassButton::pressAmount() const
{
    return m_press->value();
}

QSize LiquidGlassButton::sizeHint() const
{
    const QMarginsF inset = padding(m_size);
    // TextShowMnemonic leaves the "&" of a shortcut out of the width. At medium size, a text of 80
    // × 16 without an icon gives 80 + 32 by 16 + 16, so 112 × 32.
    QSize text = fontMetrics().size(Qt::TextShowMnemonic, this->text());
    if (!icon().isNull())
        text = QSize(
            iconSize().width() + iconSpacing + text.width(), std::max(iconSize().height(), text.height()));
    return QSize(qCeil(text.width() + inset.left() + inset.right()),
        qCeil(text.height() + inset.top() + inset.bottom()));
}

void LiquidGlassButton::paintEvent(QPaintEvent*)
{
    // 0 released, 1 pressed, eased in between.
    const double pressed = pressAmount();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Pressed, the button sinks to 98 % about its centre.
    const double scale = 1.0 - 0.02 * pressed;
    // Scaling works about the origin, so the centre is moved there first and back afterwards;
    // otherwise the button would shrink towards its top left corner.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.scale(scale, scale);
    painter.translate(-width() / 2.0, -height() / 2.0);
    // The inset leaves room for the shadow inside the widget, most of it at the bottom.
    const QRectF shape = QRectF(rect()).adjusted(2, 1, -2, -4);
    // Both changing numbers halve at full press, 4 to 2 and 2 to 1, so the shadow tightens as the
    // button sinks.
    paintShadow(painter, shape, m_cornerRadius,
        {TahoeDesign::withOpacity(Qt::black, 0.08), 4.0 - 2.0 * pressed, 0, 2.0 - pressed});
    painter.setBrush(backdropColor(m_accentColor, m_material, pressed));
    painter.setPen(QPen(TahoeDesign::withOpacity(m_accentColor, 0.3), 0.5));
    painter.drawRoundedRect(shape, m_cornerRadius, m_cornerRadius);
    painter.setPen(labelColor(isEnabled()));
    if (icon().isNull()) {
        painter.drawText(shape, Qt::AlignCenter | Qt::TextShowMnemonic, text());
        return;
    }
    // The symbol before the text, the pair centred.
    const QSize side = iconSize();
    const int textWidth = fontMetrics().size(Qt::TextShowMnemonic, text()).width();
    // Icon, gap and text are measured as one block, and half of its width is set left of the
    // centre.
    const double left = shape.center().x() - (side.width() + iconSpacing + textWidth) / 2.0;
    icon().paint(&painter,
        QRect(qRound(left), qRound(shape.center().y() - side.height() / 2.0), side.width(), side.height()),
        Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    // The extra pixel is spare room for rounding, so the last letter is not clipped.
    painter.drawText(QRectF(left + side.width() + iconSpacing, shape.top(), textWidth + 1, shape.height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text());
}

} // namespace tessaroy::views
