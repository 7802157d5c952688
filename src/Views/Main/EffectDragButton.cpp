/*
 * Paints one effect as a rounded tile and turns mouse and keyboard input into either a drag or the
 * activated signal. The press handler notes the button and the position, and the move handler
 * compares against them until the pointer has gone far enough, then spends the press and runs the
 * drag. The pressed flag links the mouse handlers: a double-click clears it, so one gesture cannot
 * both activate the effect and drag it.
 */
#include "Views/Main/EffectDragButton.h"

#include "Effects/EffectDragItem.h"
#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Views/Shell/LiquidGlassMonitor.h"
#include "Views/Style/TahoeDesign.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tessaroy::views {

EffectDragButton::EffectDragButton(effects::SharedBaseVideoEffect effect, QWidget* parent)
    : QWidget(parent)
    , m_effect(std::move(effect))
{
    setObjectName(QStringLiteral("effectDragButton"));
    setAccessibleName(m_effect->name);
    setToolTip(m_effect->name);
    setMinimumHeight(50);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::OpenHandCursor);
    // Key events reach the tile only while it has the focus, which this policy lets it take by Tab
    // or by click.
    setFocusPolicy(Qt::StrongFocus);
}

QByteArray EffectDragButton::dragPayload() const
{
    // When the item yields no transfer data the payload is empty, and a drag still starts with it.
    return effects::EffectDragItem(m_effect->name).transferData().value_or(QByteArray());
}

QColor EffectDragButton::tileColor(effects::EffectCategory category)
{
    return TahoeDesign::over(
        TahoeDesign::withOpacity(effects::categoryColor(category), 0.2), TahoeDesign::Colors::panelSurface);
}

void EffectDragButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of one pixel leaves room for the outline, which would otherwise be cut off at the
    // widget's edge.
    const QRectF bounds = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath shape;
    shape.addRoundedRect(bounds, 6, 6);
    painter.fillPath(shape, tileColor(m_effect->category));
    // The glass frame in the category's colour, lit while the keyboard is on this effect.
    LiquidGlassMonitor {effects::categoryColor(m_effect->category), 6, 0.6, hasFocus()}.paintOutline(
        painter, bounds);
    // Kept in a named variable because the string view passed below points into its bytes.
    const QByteArray symbol = m_effect->icon.get().toUtf8();
    // The title-2 size, in the panel's foreground colour as the name: the theme's dark glyphs vanish here.
    const int side = platform::font(platform::FontRole::title2).pixelSize();
    const QPixmap glyph
        = platform::SymbolIcon::tinted(std::string_view(symbol.constData(), std::size_t(symbol.size())),
            QSize(side, side), TahoeDesign::Colors::primaryText, devicePixelRatioF());
    painter.drawPixmap(QRect((width() - side) / 2, 5, side, side), glyph);
    QFont font = platform::font(platform::FontRole::caption2);
    font.setWeight(QFont::Medium);
    painter.setFont(font);
    // The category's own colour is too faint on its tint for text.
    painter.setPen(TahoeDesign::Colors::primaryText);
    // The text starts 2 px below the glyph and ends 2 px above the tile's bottom, whatever the
    // glyph size: with side 20 and height 50 it runs from 27 for 21 px, to 48.
    painter.drawText(QRect(4, 5 + side + 2, width() - 8, height() - side - 9),
        Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_effect->name);
}

void EffectDragButton::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    m_pressedAt = event->position().toPoint();
}

void EffectDragButton::mouseMoveEvent(QMouseEvent* event)
{
    // The distance is the sum of both axes: at a threshold of 10, moving 6 across and 4 down
    // starts the drag.
    if (!m_pressed
        || (event->position().toPoint() - m_pressedAt).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before exec, which blocks until the drop, so that one press starts at most one drag.
    m_pressed = false;
    auto* data = new QMimeData;
    // The drag object takes ownership of the mime data.
    data->setData(QString::fromLatin1(effects::EffectDragItem::transferMimeType), dragPayload());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(grab());
    drag->exec(Qt::CopyAction);
}

void EffectDragButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_pressed = false;
    if (event->button() == Qt::LeftButton)
        Q_EMIT activated();
}

void EffectDragButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        Q_EMIT activated();
    else
        QWidget::keyPressEvent(event);
}

} // namespace tessaroy::views
