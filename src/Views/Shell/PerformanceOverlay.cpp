/*
 * Shows the monitor's figures as a small chip whose header button reveals a grid of rows. Data
 * flows one way: the monitor announces a change, a queued refresh() reads the current figures, and
 * the labels and the header's dot are updated from them. Expanding is separate from that: a click
 * flips one flag, which goes to the header for its chevron and to the reveal motion for the rows.
 * The rows are refreshed while collapsed too, so they are current when they open.
 */
#include "Views/Shell/PerformanceOverlay.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Views/Controls/RevealMotion.h"
#include "Views/Shell/LiquidGlassPanel.h"
#include "Views/Style/TahoeDesign.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace tessaroy::views {

namespace {

constexpr int dotSide = 8;
constexpr int headerSpacing = 6;
// Expanding and collapsing swing on this spring; the rows scale in from their top-leading corner.
constexpr AnimationCurve expandSpring {AnimationCurve::Kind::spring, 0.3, 0.7};

// The header, one button from the energy dot to the chevron: a click anywhere on it expands.
class OverlayHeader final : public QAbstractButton {
public:
    // Keeps a reference, not a copy, and reads the energy class at paint time, so the monitor must
    // exist whenever the header paints.
    explicit OverlayHeader(const PerformanceMonitor& monitor)
        : m_monitor(monitor)
    {
        setObjectName(QStringLiteral("performanceHeader"));
        // Translated in the overlay's context: this class has no Q_OBJECT, so a plain tr() would
        // look the text up under its base class.
        setText(PerformanceOverlay::tr("Performance"));
        setAccessibleName(text());
        QFont headerFont = platform::monospacedFont(platform::FontRole::caption);
        headerFont.setWeight(QFont::Medium);
        setFont(headerFont);
        setCursor(Qt::PointingHandCursor);
    }

    // Changes only which chevron is drawn; showing the rows is up to the click handler in the
    // overlay's constructor.
    void setExpanded(bool expanded)
    {
        m_expanded = expanded;
        update();
    }

    // Where the dot sits, for whoever needs to point at it.
    QRect dotRect() const { return QRect(0, (height() - dotSide) / 2, dotSide, dotSide); }

    // Adds up the same pieces that paintEvent() lays out from the left, so the two must change
    // together. With text 70 wide and a chevron of 12: 8 + 6 + 70 + 6 + 12 = 102.
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        return QSize(
            dotSide + headerSpacing + metrics.horizontalAdvance(text()) + headerSpacing + chevronSide(),
            std::max(metrics.height(), chevronSide()));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QColor base = PerformanceMonitor::color(m_monitor.energyImpact);
        const QRect dot = dotRect();
        // The dot runs from a tint 20 % brighter at the top to the class colour itself at the
        // bottom.
        QLinearGradient gradient(dot.topLeft(), dot.bottomLeft());
        gradient.setColorAt(0, base.lighter(120));
        gradient.setColorAt(1, base);
        painter.setBrush(gradient);
        painter.drawEllipse(dot);

        const int textLeft = dotSide + headerSpacing;
        const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
        // The chip lies on the dark viewport: the panel's own text colours, not the window's.
        painter.setPen(TahoeDesign::Colors::primaryText);
        painter.setFont(font());
        painter.drawText(QRect(textLeft, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
        const int side = chevronSide();
        painter.drawPixmap(QPoint(textLeft + textWidth + headerSpacing, (height() - side) / 2),
            platform::SymbolIcon::tinted(m_expanded ? "chevron.down" : "chevron.right", QSize(side, side),
                TahoeDesign::Colors::secondaryText, devicePixelRatioF()));
        // A custom-painted button gets no focus mark from the style, so keyboard users depend on
        // this one. The half-pixel inset puts the 1-wide pen wholly inside the widget.
        if (hasFocus()) {
            painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        }
    }

private:
    // Measured from the smaller caption2 role rather than the header's own font, so the chevron
    // scales with the text settings. Both sizeHint() and paintEvent() use it.
    static int chevronSide() { return QFontMetrics(platform::font(platform::FontRole::caption2)).height(); }

    const PerformanceMonitor& m_monitor;
    bool m_expanded = false;
};

// The palette is copied, changed and set back, so the label's other colour roles stay as they
// were.
void setColour(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// Makes either column's label. It has no parent yet; the grid it is added to gives it one. Names
// get a fixed width and the secondary colour, while a value's colour is left to setValue().
QLabel* rowLabel(const QString& text, bool value)
{
    auto* label = new QLabel(text);
    QFont font = platform::monospacedFont(platform::FontRole::caption2);
    font.setWeight(value ? QFont::Medium : QFont::Normal);
    label->setFont(font);
    if (!value) {
        label->setFixedWidth(50);
        setColour(label, TahoeDesign::Colors::secondaryText);
    }
    return label;
}

void setValue(QLabel* label, const QString& text, const QColor& color)
{
    label->setText(text);
    setColour(label, color);
}

} // namespace

PerformanceOverlay::PerformanceOverlay(QWidget* parent)
    : PerformanceOverlay(std::make_unique<PerformanceMonitor>(), parent)
{
}

PerformanceOverlay::PerformanceOverlay(std::unique_ptr<PerformanceMonitor> monitor, QWidget* parent)
    : QWidget(parent)
    , m_monitor(std::move(monitor))
{
    setObjectName(QStringLiteral("performanceOverlay"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(8, 8, 8, 8);
    stack->setSpacing(4);

    // The typed local pointer is kept beside the member because the click handler needs
    // setExpanded().
    auto* header = new OverlayHeader(*m_monitor);
    m_header = header;
    stack->addWidget(header, 0, Qt::AlignLeft);

    m_rows = new QWidget;
    auto* grid = new QGridLayout(m_rows);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    // Pairs each caption with the address of the member that will hold its value label, so the
    // loop can create the label and store it in one pass.
    const std::pair<const char*, QLabel**> rows[] = {{"CPU", &m_cpu}, {"Memory", &m_memory}, {"FPS", &m_fps},
        {"Dropped", &m_dropped}, {"Energy", &m_energy}};
    int line = 0;
    for (const auto& [label, value] : rows) {
        grid->addWidget(rowLabel(QString::fromLatin1(label), false), line, 0);
        *value = rowLabel({}, true);
        (*value)->setObjectName(QStringLiteral("value") + QString::fromLatin1(label));
        // The row number advances here, after both columns of the line are filled.
        grid->addWidget(*value, line++, 1);
    }
    stack->addWidget(m_rows);
    m_reveal = new RevealMotion(m_rows, TransitionEffect::Kind::scaledFromTopLeading, expandSpring);

    // One flag drives both the chevron and the rows, so they cannot disagree.
    connect(m_header, &QAbstractButton::clicked, this, [this, header] {
        m_isExpanded = !m_isExpanded;
        header->setExpanded(m_isExpanded);
        m_reveal->setShown(m_isExpanded);
    });
    // Tied to this widget as context, so a refresh still queued when the overlay is destroyed is
    // dropped. Reading directly in the handler would show the figures from before the change.
    m_subscriptions += m_monitor->objectWillChange.connect(this, [this] {
        // The figures are stored after the notice; read them in the next turn.
        QMetaObject::invokeMethod(this, &PerformanceOverlay::refresh, Qt::QueuedConnection);
    });
    // Fills the labels at once, with dashes while nothing is measured, rather than leaving them
    // blank until the first notice.
    refresh();
}

void PerformanceOverlay::refresh()
{
    const QColor primary = TahoeDesign::Colors::primaryText;
    const QColor orange = TahoeDesign::SystemColors::orange;
    const PerformanceMonitor& monitor = *m_monitor;
    // The dot's colour is read while painting, so the header needs a repaint even though none of
    // its own fields changed.
    m_header->update();
    // A figure nothing has measured yet shows a dash, never its starting zero.
    const QString unmeasured = QStringLiteral("\u2014");
    const bool sampled = monitor.hasSampled;
    // Checked apart from hasSampled because the two can differ: the first tick normally yields the
    // other figures but only a baseline for the CPU, which keeps its dash until the second.
    if (monitor.hasCPUUsage)
        setValue(m_cpu, QString::asprintf("%.1f%%", monitor.cpuUsage.get()),
            monitor.cpuUsage > 50 ? orange : primary);
    else
        setValue(m_cpu, unmeasured, primary);
    if (!sampled) {
        for (QLabel* value : {m_memory, m_fps, m_dropped, m_energy})
            setValue(value, unmeasured, primary);
        // Stops before the starting values are formatted; 0 fps would otherwise appear as an
        // orange warning.
        return;
    }
    // Colours are chosen from the unrounded figure: 500 stays in the primary colour, while 500.4
    // reads "500 MB" in orange.
    setValue(m_memory, QString::asprintf("%.0f MB", monitor.memoryUsage.get()),
        monitor.memoryUsage > 500 ? orange : primary);
    // Here a low figure is the warning: 29.6 reads "30" but is orange, and exactly 30 is not.
    setValue(
        m_fps, QString::asprintf("%.0f", monitor.frameRate.get()), monitor.frameRate < 30 ? orange : primary);
    setValue(m_dropped, QString::number(monitor.droppedFrames.get()),
        monitor.droppedFrames > 0 ? orange : primary);
    // Uses the same colour function as the header's dot, so the two match.
    setValue(m_energy, PerformanceMonitor::rawValue(monitor.energyImpact),
        PerformanceMonitor::color(monitor.energyImpact));
}

void PerformanceOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    LiquidGlassPanel panel;
    panel.material = TahoeDesign::Material::ultraThin;
    panel.cornerRadius = 8;
    panel.borderOpacity = 0.1;
    // A shadow would be cut off at the widget's edge, as the backdrop fills nearly all of it.
    panel.shadowIntensity = LiquidGlassPanel::ShadowIntensity::none;
    // The border is centred on the rectangle's edge, so the half-pixel inset keeps its outer half
    // inside the widget.
    panel.paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace tessaroy::views
