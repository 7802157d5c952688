/*
 * Draws a panel near the bottom of the widget that tells what the running transform does: mode,
 * axis, values and key hints. The controller's state is first turned into a plain set of texts and
 * colours, which both the painting and the accessible description use, so the two agree. A change
 * of any observed controller property refreshes the description and asks for a repaint. Nothing is
 * stored between repaints, and while no transform is active the widget paints nothing.
 */
#include "Views/StudioEditing/TransformOverlay.h"

#include "Views/StudioEditing/StudioEditingStyle.h"

#include "Studio/Transform/TransformController.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Views/Style/TahoeDesign.h"

#include <QPainter>
#include <QPainterPath>

#include <numbers>
#include <optional>

namespace tessaroy::views {

namespace {

using studio::TransformController;
using Mode = TransformController::TransformMode;

// A null symbol means the chip has text alone.
struct OverlayChip {
    QString text;
    QColor color;
    const char* symbol = nullptr;
};

// How a chip is drawn: its text in `font` and `color` on `background`, after a symbol or a dot.
struct OverlayChipLook {
    QString text;
    QColor color;
    QColor background;
    QFont font;
    double padding; // left and right; 2 above and below
    const char* symbol = nullptr;
    // When both are set, the dot is drawn and the symbol is not.
    bool dot = false;
};

// What the panel holds at one moment, from the controller alone.
struct OverlayContent {
    const char* symbol;
    QString title;
    std::optional<OverlayChip> badge;
    QString count;
    bool showsConstraint;
    OverlayChip axis;
    std::optional<QString> snapAngle;
    QString valueLabel;
    QString value;
    QString delta;
    QString firstHint;
    QString secondHint;
    QColor firstHintColor;
};

QColor overlayAxisColor(TransformController::TransformAxis axis)
{
    return StudioEditingStyle::colorOf(TransformController::color(axis));
}

// Each component is multiplied by the factor and carries the unit: (pi/2, 0, 0) with 180/pi, one
// decimal and a degree sign gives "(90.0°, 0.0°, 0.0°)". The number format does not follow the
// user's locale.
QString overlayVector(const osg::Vec3d& v, double factor, int decimals, const QString& unit)
{
    const auto component = [&](double value) {
        return QString::number(static_cast<float>(value) * factor, 'f', decimals) + unit;
    };
    return u'(' + component(v.x()) + QStringLiteral(", ") + component(v.y()) + QStringLiteral(", ")
        + component(v.z()) + u')';
}

// Reads the controller once and settles every choice of wording here, so the painting code deals
// only with which parts are present.
OverlayContent overlayContent(const TransformController& controller, int selectedCount)
{
    const Mode mode = controller.mode;
    const bool distance = controller.isDistanceScaling;
    const bool snapping = controller.isSnapMode;
    const auto& values = controller.currentValues.get();
    OverlayContent content;
    content.symbol = mode == Mode::move ? "arrow.up.and.down.and.arrow.left.and.right"
        : mode == Mode::rotate          ? "arrow.clockwise"
                                        : "arrow.up.left.and.down.right.magnifyingglass";
    // Only the first letter is raised: a raw value of "rotate" becomes "Rotate".
    const QString raw = TransformController::rawValue(mode);
    content.title = distance ? QStringLiteral("Distance Scale") : raw.left(1).toUpper() + raw.mid(1);
    // Distance scaling outranks snapping, so with both on the badge reads DISTANCE. frameColor()
    // uses the same order, which keeps the badge and the border in one colour.
    if (distance)
        content.badge = OverlayChip {
            QStringLiteral("DISTANCE"), Qt::cyan, "arrow.up.and.down.and.arrow.left.and.right"};
    else if (snapping)
        content.badge = OverlayChip {QStringLiteral("SNAP"), Qt::yellow, "magnet.fill"};
    // One gives "1 object"; zero and larger counts take the plural.
    content.count = QString::number(selectedCount)
        + (selectedCount == 1 ? QStringLiteral(" object") : QStringLiteral(" objects"));
    // The axis is filled in even while distance scaling hides its row, because the title symbol is
    // still painted in its colour.
    content.showsConstraint = !distance;
    content.axis = {TransformController::label(controller.axis), overlayAxisColor(controller.axis)};
    // The angle needs rotate mode, snapping on and a value present. It is rounded to whole
    // degrees, so 45.0 reads "45°".
    if (mode == Mode::rotate && values.snapAngle && snapping)
        content.snapAngle = QString::number(*values.snapAngle, 'f', 0) + QStringLiteral("°");
    if (mode == Mode::rotate) {
        content.valueLabel = QStringLiteral("Rotation:");
        content.value = overlayVector(values.rotation, 180 / std::numbers::pi, 1, QStringLiteral("°"));
    } else {
        content.valueLabel = mode == Mode::scale ? QStringLiteral("Scale:") : QStringLiteral("Position:");
        content.value = overlayVector(mode == Mode::scale ? values.scale : values.position, 1, 2, {});
    }
    content.delta = overlayVector(values.delta, 1, 2, {});
    content.secondHint = distance ? QStringLiteral("X/Y/Z: Constrain axis • Enter: Lock scale • Esc: Cancel")
                                  : QStringLiteral("X/Y/Z: Constrain axis • Enter: Confirm • Esc: Cancel");
    content.firstHintColor = QColor::fromRgbF(1, 1, 1, 0.5f);
    if (distance) {
        content.firstHint = QStringLiteral("Distance Scale: Move cursor closer to shrink, farther to grow");
        content.firstHintColor = QColor::fromRgbF(0, 1, 1, 0.8f);
    } else if (mode == Mode::rotate) {
        content.firstHint
            = QStringLiteral("Mouse: Rotate • Shift: Snap to 15° increments • Arrow keys: Nudge");
    } else {
        content.firstHint = QStringLiteral("Mouse: Transform • Shift: Snap mode • Arrow keys: Nudge");
    }
    return content;
}

} // namespace

TransformOverlay::TransformOverlay(
    studio::TransformController& controller, std::function<int()> selectedCount, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_selectedCount(std::move(selectedCount))
{
    setObjectName(QStringLiteral("transformOverlay"));
    // Mouse events pass through to whatever lies beneath, so the panel never blocks the transform
    // it describes.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The panel covers just part of the widget, and Qt is told not to fill the rest with a
    // background.
    setAttribute(Qt::WA_NoSystemBackground);
    // One generic handler serves properties of different types and ignores the new value, since
    // lines() reads the controller afresh. The selected count is not observed: it is asked for
    // again when one of the properties below changes.
    const auto redraw = [this](const auto&) {
        setAccessibleDescription(lines().join(u'\n'));
        update();
    };
    m_subscriptions += m_controller.isActive.didChange.connect(this, redraw);
    m_subscriptions += m_controller.mode.didChange.connect(this, redraw);
    m_subscriptions += m_controller.axis.didChange.connect(this, redraw);
    m_subscriptions += m_controller.currentValues.didChange.connect(this, redraw);
    m_subscriptions += m_controller.isSnapMode.didChange.connect(this, redraw);
    m_subscriptions += m_controller.isDistanceScaling.didChange.connect(this, redraw);
}

QColor TransformOverlay::frameColor() const
{
    if (m_controller.isDistanceScaling)
        return Qt::cyan;
    if (m_controller.isSnapMode)
        return Qt::yellow;
    return overlayAxisColor(m_controller.axis);
}

// Gives the panel's texts in reading order, top to bottom. Without an active transform the list is
// empty, which also clears the accessible description. A missing count function counts as zero
// objects.
QStringList TransformOverlay::lines() const
{
    if (!m_controller.isActive)
        return {};
    const OverlayContent c = overlayContent(m_controller, m_selectedCount ? m_selectedCount() : 0);
    QStringList lines {c.title};
    if (c.badge)
        lines << c.badge->text;
    lines << c.count;
    if (c.showsConstraint) {
        lines << QStringLiteral("Constraint:") << c.axis.text;
        if (c.snapAngle)
            lines << *c.snapAngle;
    }
    lines << c.valueLabel << c.value << QStringLiteral("Delta:") << c.delta << c.firstHint << c.secondHint;
    return lines;
}

// Lays the panel out by hand: the size is worked out first, then a running y moves down row by
// row. The sum for the height and the steps of y must change together, or the last rows leave the
// panel.
void TransformOverlay::paintEvent(QPaintEvent*)
{
    if (!m_controller.isActive)
        return;
    const OverlayContent c = overlayContent(m_controller, m_selectedCount ? m_selectedCount() : 0);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont caption = platform::font(platform::FontRole::caption);
    const QFont caption2 = platform::font(platform::FontRole::caption2);
    const QFont headline = platform::font(platform::FontRole::headline);
    const QFont mono = platform::monospacedFont(platform::FontRole::caption);
    const QFontMetrics captionMetrics(caption);
    // The widest text decides, with 120 kept beside the value for its label and 260 as the least;
    // 32 is the two side margins. Hints of 300 and 280 with a value of 100 give 300 + 32 = 332.
    const int width = std::max({captionMetrics.horizontalAdvance(c.firstHint),
                          captionMetrics.horizontalAdvance(c.secondHint),
                          captionMetrics.horizontalAdvance(c.value) + 120, 260})
        + 32;
    const int rowHeight = captionMetrics.height() + 4;
    // Margin, title row, gap, optional constraint row with its gap, two value rows, gap, two hint
    // rows, margin. With a caption height of 16 a row is 20, which makes 192 with the constraint
    // row and 160 without.
    const int height
        = 16 + 24 + 12 + (c.showsConstraint ? rowHeight + 12 : 0) + 2 * rowHeight + 12 + 2 * rowHeight + 16;
    // Centred across the widget and 20 above its lower edge: a panel of 332 in a width of 1000
    // starts at 334.
    const QRectF panel((this->width() - width) / 2.0, this->height() - height - 20, width, height);

    QPainterPath shape;
    shape.addRoundedRect(panel, 12, 12);
    painter.fillPath(shape, QColor::fromRgbF(0, 0, 0, 0.85f));
    painter.setPen(QPen(frameColor(), 2));
    // No brush has been set yet, so this draws the border alone and leaves the fill as it is. The
    // chips set a brush later.
    painter.drawPath(shape);

    const QColor axisColor = c.axis.color;
    const QColor dim = QColor::fromRgbF(1, 1, 1, 0.7f);
    double y = panel.top() + 16;
    const double left = panel.left() + 16;
    const double right = panel.right() - 16;
    // The symbol is 16 high in a row of 24, so 4 above it centres it. The title starts 24 from the
    // left: the symbol plus a gap of 8.
    painter.drawPixmap(QPointF(left, y + 4),
        platform::SymbolIcon::tinted(c.symbol, QSize(16, 16), axisColor, devicePixelRatioF()));
    painter.setFont(headline);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(left + 24, y, width, 24), Qt::AlignVCenter, c.title);
    // A chip: its symbol or dot, 4 before its text, on its background with corners of 4.
    const auto chip = [&](double x, double rowTop, double rowHeightShown, const OverlayChipLook& look) {
        const QFontMetrics metrics(look.font);
        // Room for the mark and its gap: 12 for a dot, the caption height plus 4 for a symbol,
        // nothing otherwise.
        const double mark = look.symbol || look.dot ? (look.dot ? 8 : captionMetrics.height()) + 4 : 0;
        // The box is centred in its row: text 16 high gives a box of 20, which sits 2 below the
        // top of a row of 24.
        const QRectF box(x, rowTop + (rowHeightShown - metrics.height() - 4) / 2,
            2 * look.padding + mark + metrics.horizontalAdvance(look.text), metrics.height() + 4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(look.background);
        painter.drawRoundedRect(box, 4, 4);
        const double markLeft = box.left() + look.padding;
        if (look.dot) {
            painter.setBrush(look.color);
            painter.drawEllipse(QRectF(markLeft, box.center().y() - 4, 8, 8));
        } else if (look.symbol) {
            const int side = captionMetrics.height();
            painter.drawPixmap(QPointF(markLeft, box.center().y() - side / 2.0),
                platform::SymbolIcon::tinted(
                    look.symbol, QSize(side, side), look.color, devicePixelRatioF()));
        }
        // The font, pen and brush stay changed after a chip, so text drawn later has to set its
        // own font and pen.
        painter.setFont(look.font);
        painter.setPen(look.color);
        painter.drawText(box.adjusted(look.padding + mark, 0, -look.padding, 0), Qt::AlignVCenter, look.text);
        return box;
    };
    QFont captionBold = caption;
    captionBold.setBold(true);
    QFont captionMedium = caption;
    captionMedium.setWeight(QFont::Medium);
    if (c.badge) {
        // The title begins at 24 and a gap of 8 follows it, hence 32 plus the title's width in its
        // own font.
        const double x = left + 32 + QFontMetrics(headline).horizontalAdvance(c.title);
        chip(x, y, 24,
            {c.badge->text, c.badge->color, TahoeDesign::withOpacity(c.badge->color, 0.2), captionBold, 6,
                c.badge->symbol});
    }
    const QString& count = c.count;
    // A chip is placed by its left edge, so its full width is taken off to end it at the right
    // margin. The 16 is the two paddings of 8: a text 50 wide starts 66 before the margin.
    chip(right - 16 - captionMetrics.horizontalAdvance(count), y, 24,
        {count, dim, QColor::fromRgbF(1, 1, 1, 0.1f), caption, 8});
    y += 24 + 12;
    if (c.showsConstraint) {
        painter.setFont(caption);
        painter.setPen(dim);
        painter.drawText(QRectF(left, y, 100, rowHeight), Qt::AlignVCenter, QStringLiteral("Constraint:"));
        chip(left + 80, y, rowHeight,
            {c.axis.text, axisColor, TahoeDesign::withOpacity(axisColor, 0.2), captionMedium, 8, nullptr,
                true});
        if (c.snapAngle) {
            const QColor yellow = Qt::yellow;
            // Right-aligned in the same way: 12 for two paddings of 6, 4 for the gap, then the
            // symbol and the text. The font measured here must be the one given to the chip.
            chip(right - 12 - 4 - captionMetrics.height()
                    - QFontMetrics(captionMedium).horizontalAdvance(*c.snapAngle),
                y, rowHeight,
                {*c.snapAngle, yellow, TahoeDesign::withOpacity(yellow, 0.2), captionMedium, 6,
                    "arrow.clockwise"});
        }
        // This is the same amount the height adds for the constraint row; without that row neither
        // applies.
        y += rowHeight + 12;
    }
    // Moves the shared y down by one row, so the order of the calls is the order on screen. Label
    // and value are drawn over the same row, from the left and from the right; the 120 reserved in
    // the width keeps them apart.
    const auto valueRow = [&](const QString& label, const QString& value, const QColor& color) {
        painter.setFont(caption);
        // The label has the value's colour at about 70% opacity, 178 of 255.
        painter.setPen(QColor(color.red(), color.green(), color.blue(), 178));
        painter.drawText(QRectF(left, y, 100, rowHeight), Qt::AlignVCenter, label);
        painter.setFont(mono);
        painter.setPen(color);
        painter.drawText(QRectF(left, y, right - left, rowHeight), Qt::AlignVCenter | Qt::AlignRight, value);
        y += rowHeight;
    };
    valueRow(c.valueLabel, c.value, Qt::white);
    valueRow(QStringLiteral("Delta:"), c.delta, Qt::yellow);
    y += 12;
    painter.setFont(caption2);
    painter.setPen(c.firstHintColor);
    painter.drawText(QRectF(left, y, right - left, rowHeight), Qt::AlignVCenter, c.firstHint);
    painter.setPen(QColor::fromRgbF(1, 1, 1, 0.5f));
    // The last row is placed relative to y, which is not moved again. It ends 16 above the panel's
    // lower edge, the bottom margin counted in the height.
    painter.drawText(QRectF(left, y + rowHeight, right - left, rowHeight), Qt::AlignVCenter, c.secondHint);
}

} // namespace tessaroy::views
