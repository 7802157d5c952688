#include "Views/Shell/PerformanceOverlay.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Views/Shell/LiquidGlassPanel.h"
#include "Views/Style/TahoeDesign.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

class EnergyDot : public QWidget {
public:
    explicit EnergyDot(const PerformanceMonitor& monitor)
        : m_monitor(monitor)
    {
        setFixedSize(8, 8);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QColor base = PerformanceMonitor::color(m_monitor.energyImpact);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, base.lighter(120));
        gradient.setColorAt(1, base);
        painter.setBrush(gradient);
        painter.drawEllipse(rect());
    }

private:
    const PerformanceMonitor& m_monitor;
};

QLabel* rowLabel(const QString& text, bool value)
{
    auto* label = new QLabel(text);
    QFont font = platform::monospacedFont(platform::FontRole::caption2);
    font.setWeight(value ? QFont::Medium : QFont::Normal);
    label->setFont(font);
    if (!value)
        label->setFixedWidth(50);
    return label;
}

void setValue(QLabel* label, const QString& text, const QColor& color)
{
    label->setText(text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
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

    auto* headerRow = new QHBoxLayout;
    headerRow->setSpacing(6);
    m_dot = new EnergyDot(*m_monitor);
    headerRow->addWidget(m_dot);
    m_header = new QToolButton;
    m_header->setObjectName(QStringLiteral("performanceHeader"));
    m_header->setText(QStringLiteral("Performance"));
    m_header->setAutoRaise(true);
    m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_header->setLayoutDirection(Qt::RightToLeft);
    QFont headerFont = platform::monospacedFont(platform::FontRole::caption);
    headerFont.setWeight(QFont::Medium);
    m_header->setFont(headerFont);
    headerRow->addWidget(m_header);
    headerRow->addStretch();
    stack->addLayout(headerRow);

    m_rows = new QWidget;
    auto* grid = new QGridLayout(m_rows);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    const std::pair<const char*, QLabel**> rows[] = {{"CPU", &m_cpu}, {"Memory", &m_memory}, {"FPS", &m_fps},
        {"Dropped", &m_dropped}, {"Energy", &m_energy}};
    int line = 0;
    for (const auto& [label, value] : rows) {
        grid->addWidget(rowLabel(QString::fromLatin1(label), false), line, 0);
        *value = rowLabel({}, true);
        (*value)->setObjectName(QStringLiteral("value") + QString::fromLatin1(label));
        grid->addWidget(*value, line++, 1);
    }
    stack->addWidget(m_rows);

    connect(m_header, &QToolButton::clicked, this, [this] {
        m_isExpanded = !m_isExpanded;
        refresh();
    });
    m_subscriptions += m_monitor->objectWillChange.connect(this, [this] {
        // The figures are stored after the notice; read them in the next turn.
        QMetaObject::invokeMethod(this, &PerformanceOverlay::refresh, Qt::QueuedConnection);
    });
    refresh();
}

void PerformanceOverlay::refresh()
{
    m_header->setIcon(platform::SymbolIcon::icon(m_isExpanded ? "chevron.down" : "chevron.right"));
    m_rows->setVisible(m_isExpanded);
    const QColor primary = palette().color(QPalette::WindowText);
    const QColor orange = TahoeDesign::SystemColors::orange;
    const PerformanceMonitor& monitor = *m_monitor;
    setValue(
        m_cpu, QString::asprintf("%.1f%%", monitor.cpuUsage.get()), monitor.cpuUsage > 50 ? orange : primary);
    setValue(m_memory, QString::asprintf("%.0f MB", monitor.memoryUsage.get()),
        monitor.memoryUsage > 500 ? orange : primary);
    setValue(
        m_fps, QString::asprintf("%.0f", monitor.frameRate.get()), monitor.frameRate < 30 ? orange : primary);
    setValue(m_dropped, QString::number(monitor.droppedFrames.get()),
        monitor.droppedFrames > 0 ? orange : primary);
    setValue(m_energy, PerformanceMonitor::rawValue(monitor.energyImpact),
        PerformanceMonitor::color(monitor.energyImpact));
    m_dot->update();
}

void PerformanceOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    LiquidGlassPanel panel;
    panel.material = TahoeDesign::Material::ultraThin;
    panel.cornerRadius = 8;
    panel.borderOpacity = 0.1;
    panel.shadowIntensity = LiquidGlassPanel::ShadowIntensity::none;
    panel.paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace tessaroy::views
