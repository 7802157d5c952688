/*
 * Paints a set piece as a card and adds the piece to the studio when activated. Mouse double
 * clicks call the adding method directly, while other activations reach it through the button's
 * clicked signal; the release handler keeps single mouse clicks from emitting that signal. Hover
 * and drag state come from the base class and change only the painting. The card keeps references
 * to the piece and the manager, so both must outlive it.
 */
#include "Views/StudioEditing/DraggableSetPiece.h"

#include "Views/StudioEditing/SetPieceContextMenu.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Studio/StudioAssets.h"
#include "Studio/VirtualStudioManager.h"
#include "Views/Style/TahoeDesign.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

namespace tessaroy::views {

namespace {

constexpr auto setPieceDragPulse = std::chrono::milliseconds(100);

} // namespace

DraggableSetPiece::DraggableSetPiece(const studio::SetPieceAsset& setPiece,
    studio::VirtualStudioManager& studioManager, platform::Scheduler& scheduler, QWidget* parent)
    : StudioAssetCard(setPiece, scheduler, setPieceDragPulse, parent)
    , m_setPiece(setPiece)
    , m_studioManager(studioManager)
{
    setObjectName(QStringLiteral("setPieceCard"));
    setToolTip(setPiece.name + u'\n' + sizeText(setPiece));
    // The width may grow with the layout; the height stays at the hint's 108.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, &DraggableSetPiece::addToSceneAtRandomPosition);
}

QString DraggableSetPiece::sizeText(const studio::SetPieceAsset& setPiece)
{
    const osg::Vec3d& size = setPiece.size;
    return QStringLiteral("%1×%2×%3m")
        .arg(size.x(), 0, 'f', 1)
        .arg(size.y(), 0, 'f', 1)
        .arg(size.z(), 0, 'f', 1);
}

QSize DraggableSetPiece::sizeHint() const
{
    // The height matches the fixed rows in paintEvent: thumbnail from 8 to 52, name from 56 to 88,
    // size from 90 to 104. Change them together.
    return {120, 108};
}

void DraggableSetPiece::mouseReleaseEvent(QMouseEvent* event)
{
    // A single click adds nothing: the card only arms a drag.
    setDown(false);
    // QAbstractButton emits clicked on release only while the button is down, so clearing that
    // state first suppresses it. Keyboard activation does not pass through here and still emits
    // clicked.
    QAbstractButton::mouseReleaseEvent(event);
}

void DraggableSetPiece::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        addToSceneAtRandomPosition();
}

void DraggableSetPiece::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("setPieceContextMenu"));
    SetPieceContextMenu::populate(menu, m_setPiece, m_studioManager);
    // Blocks until the menu closes, so the menu can live on the stack.
    menu.exec(event->globalPos());
}

void DraggableSetPiece::addToSceneAtRandomPosition()
{
    // bounded(6.0) draws from 0 up to 6, so the offset runs from -3 to 3; a draw of 4.5 gives 1.5.
    // It is drawn separately for x and z, and y stays 0.
    const auto offset = [] { return static_cast<float>(QRandomGenerator::global()->bounded(6.0) - 3.0); };
    const float x = offset();
    m_studioManager.addSetPieceFromAsset(m_setPiece, {x, 0, offset()});
}

void DraggableSetPiece::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Dragging wins over hovering when both hold.
    const double scale = isDragging() ? 0.95 : isHovered() ? 1.02 : 1.0;
    // Moves the origin to the centre and back around the scaling, so the card shrinks or grows
    // evenly. At width 120 and scale 0.95 the edges at 0 and 120 land on 3 and 117.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.scale(scale, scale);
    painter.translate(-width() / 2.0, -height() / 2.0);
    const QColor blue = TahoeDesign::SystemColors::blue;
    const QColor gray = TahoeDesign::SystemColors::gray;
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    painter.fillPath(card,
        isDragging()      ? TahoeDesign::withOpacity(blue, 0.3)
            : isHovered() ? TahoeDesign::withOpacity(gray, 0.3)
                          : TahoeDesign::withOpacity(gray, 0.1));
    if (isHovered()) {
        painter.setPen(QPen(isDragging() ? blue : TahoeDesign::withOpacity(blue, 0.5), 1));
        painter.drawPath(card);
    }
    const QRectF thumbnail(4, 8, width() - 8, 44);
    QPainterPath thumb;
    thumb.addRoundedRect(thumbnail, 8, 8);
    painter.fillPath(thumb, TahoeDesign::withOpacity(blue, 0.1));
    // Half of 22 is subtracted to centre the symbol: at width 120 the thumbnail's centre is (60,
    // 30) and the symbol starts at (49, 19).
    platform::SymbolIcon::icon(m_setPiece.thumbnailImage.toStdString())
        .paint(&painter, QRect(thumbnail.center().toPoint() - QPoint(11, 11), QSize(22, 22)));
    QFont name = platform::font(platform::FontRole::caption);
    name.setWeight(QFont::Medium);
    painter.setFont(name);
    painter.setPen(palette().color(QPalette::WindowText));
    // Text that wraps beyond the 32 px box is clipped, which keeps it out of the size line.
    painter.drawText(
        QRectF(4, 56, width() - 8, 32), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_setPiece.name);
    QFont size = platform::monospacedFont(platform::FontRole::caption2);
    size.setPixelSize(9);
    painter.setFont(size);
    // The name's colour, dimmed: it reads on a light panel and on the studio's dark ones alike.
    painter.setPen(TahoeDesign::withOpacity(palette().color(QPalette::WindowText), 0.6));
    painter.drawText(QRectF(4, 90, width() - 8, 14), Qt::AlignCenter, sizeText(m_setPiece));
}

} // namespace tessaroy::views
