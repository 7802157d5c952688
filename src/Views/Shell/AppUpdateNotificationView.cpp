#include "Views/Shell/AppUpdateNotificationView.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Views/Shell/AppUpdatePolicy.h"
#include "Views/Shell/LiquidGlassPanel.h"
#include "Views/Shell/ReleaseNotesView.h"
#include "Views/Style/TahoeDesign.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

const QColor bannerPurple = QColor::fromRgbF(0.4f, 0.2f, 0.8f);
const QColor gradientMiddle = QColor::fromRgbF(0.5f, 0.3f, 0.9f);
const QColor gradientEnd = QColor::fromRgbF(0.6f, 0.4f, 1.0f);

QLabel* whiteLabel(
    const QString& text, platform::FontRole role, double opacity, const char* objectName = nullptr)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(platform::font(role));
    label->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, %1);").arg(qRound(opacity * 255)));
    if (objectName)
        label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

QPushButton* button(const QString& text, const char* objectName)
{
    auto* control = new QPushButton(text);
    control->setObjectName(QString::fromLatin1(objectName));
    return control;
}

QWidget* fact(const QString& label, QLabel*& value, const char* objectName)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(whiteLabel(label, platform::FontRole::caption, 0.7));
    value = whiteLabel({}, platform::FontRole::subheadline, 1.0, objectName);
    layout->addWidget(value);
    return column;
}

} // namespace

AppUpdateNotificationView::AppUpdateNotificationView(AppUpdateService& updateService, QWidget* parent)
    : QWidget(parent)
    , m_updateService(updateService)
{
    setObjectName(QStringLiteral("appUpdateNotification"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    header->setSpacing(16);
    auto* icon = new QLabel;
    icon->setFixedSize(50, 50);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(platform::SymbolIcon::icon("arrow.down.circle.fill").pixmap(32, 32));
    icon->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 51); border-radius: 25px;"));
    header->addWidget(icon);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(8);
    titleLine->addWidget(
        whiteLabel(QStringLiteral("Update Available"), platform::FontRole::headline, 1.0, "title"));
    m_critical = new QLabel(QStringLiteral("CRITICAL"));
    m_critical->setObjectName(QStringLiteral("critical"));
    m_critical->setFont(platform::font(platform::FontRole::caption2));
    m_critical->setStyleSheet(QStringLiteral(
        "color: rgb(255, 59, 48); background: rgba(255, 59, 48, 51); border-radius: 4px; padding: 2px 6px;"));
    titleLine->addWidget(m_critical);
    titleLine->addStretch();
    texts->addLayout(titleLine);
    m_versionLine = whiteLabel({}, platform::FontRole::subheadline, 0.9, "versionLine");
    texts->addWidget(m_versionLine);
    header->addLayout(texts, 1);

    auto* later = button(QStringLiteral("Later"), "later");
    m_details = button(QStringLiteral("Details"), "details");
    auto* download = button(QString::fromUtf8(AppUpdatePolicy::actionTitle), "download");
    download->setIcon(platform::SymbolIcon::icon("arrow.down.circle.fill"));
    download->setStyleSheet(QStringLiteral("color: rgb(102, 51, 204); font-weight: 600;"));
    download->setDefault(true);
    header->addWidget(later);
    header->addWidget(m_details);
    header->addWidget(download);
    stack->addLayout(header);

    m_detailsSection = new QWidget;
    m_detailsSection->setObjectName(QStringLiteral("detailsSection"));
    auto* details = new QVBoxLayout(m_detailsSection);
    details->setContentsMargins(16, 16, 16, 16);
    details->setSpacing(12);
    auto* facts = new QHBoxLayout;
    facts->addWidget(fact(QStringLiteral("Version"), m_version, "factVersion"));
    facts->addStretch();
    facts->addWidget(fact(QStringLiteral("Build"), m_build, "factBuild"));
    facts->addStretch();
    facts->addWidget(fact(QStringLiteral("Released"), m_released, "factReleased"));
    details->addLayout(facts);
    details->addWidget(whiteLabel(QStringLiteral("What's New"), platform::FontRole::subheadline, 1.0));
    m_notesExcerpt = whiteLabel({}, platform::FontRole::caption, 0.85, "notesExcerpt");
    m_notesExcerpt->setWordWrap(true);
    m_notesExcerpt->setMaximumHeight(m_notesExcerpt->fontMetrics().lineSpacing() * 3);
    m_notesExcerpt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    details->addWidget(m_notesExcerpt);
    auto* fullNotes = button(QStringLiteral("View Full Release Notes"), "viewFullReleaseNotes");
    fullNotes->setFlat(true);
    details->addWidget(fullNotes, 0, Qt::AlignLeft);
    auto* showLess = button(QStringLiteral("Show Less"), "showLess");
    showLess->setFlat(true);
    showLess->setIcon(platform::SymbolIcon::icon("chevron.up"));
    details->addWidget(showLess);
    stack->addWidget(m_detailsSection);

    connect(later, &QPushButton::clicked, this, [this] { m_updateService.availableUpdate = std::nullopt; });
    connect(m_details, &QPushButton::clicked, this, [this] { setExpanded(true); });
    connect(showLess, &QPushButton::clicked, this, [this] { setExpanded(false); });
    connect(download, &QPushButton::clicked, this, [this] { m_updateService.openDownloadPage(); });
    connect(fullNotes, &QPushButton::clicked, this, &AppUpdateNotificationView::showReleaseNotes);

    m_subscriptions += updateService.availableUpdate.didChange.connect(
        this, [this](const std::optional<AppUpdate>& update) { follow(update); });
    setExpanded(false);
    follow(updateService.availableUpdate.get());
}

void AppUpdateNotificationView::setExpanded(bool expanded)
{
    m_isExpanded = expanded;
    m_details->setVisible(!expanded);
    m_detailsSection->setVisible(expanded);
}

void AppUpdateNotificationView::follow(const std::optional<AppUpdate>& update)
{
    setVisible(update.has_value());
    if (!update) {
        if (m_releaseNotes)
            m_releaseNotes->reject();
        return;
    }
    m_critical->setVisible(update->isCritical);
    m_versionLine->setText(QStringLiteral("Version %1 is ready to download").arg(update->version));
    m_version->setText(update->version);
    m_build->setText(update->buildNumber);
    m_released->setText(ReleaseNotesView::dateText(update->releaseDate));
    m_notesExcerpt->setText(update->releaseNotes);
}

void AppUpdateNotificationView::showReleaseNotes()
{
    const auto& update = m_updateService.availableUpdate.get();
    if (!update || m_releaseNotes)
        return;
    m_releaseNotes = new ReleaseNotesView(*update, this);
    m_releaseNotes->setAttribute(Qt::WA_DeleteOnClose);
    m_releaseNotes->open();
}

void AppUpdateNotificationView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient gradient(card.topLeft(), card.bottomRight());
    gradient.setColorAt(0.0, bannerPurple);
    gradient.setColorAt(0.5, gradientMiddle);
    gradient.setColorAt(1.0, gradientEnd);
    painter.setBrush(gradient);
    painter.setPen(QPen(TahoeDesign::withOpacity(Qt::white, 0.2), 1));
    painter.drawRoundedRect(card, 12, 12);
}

} // namespace tessaroy::views
