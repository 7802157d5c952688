#include "Views/Monitor/CameraDeviceButton.h"

#include "Views/Monitor/PTZControlDialog.h"
#include "Views/Switcher/CameraSourceRouting.h"

#include "Devices/CameraFeed.h"
#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Production/UnifiedProductionManager.h"
#include "Views/Style/TahoeDesign.h"

#include <QPainter>

#include <algorithm>

namespace tessaroy::views {

namespace {

QCoro::Task<QString> describedFormat(std::shared_ptr<devices::DeviceManager> devices, std::string deviceID)
{
    if (!devices)
        co_return QString();
    const std::optional<devices::CameraDeviceInfo> camera
        = co_await devices->getCameraDevice(std::move(deviceID));
    co_return camera ? CameraDeviceButton::formatSummary(*camera) : QString();
}

} // namespace

QString CameraDeviceButton::formatSummary(const devices::CameraDeviceInfo& camera)
{
    const auto fastest = [](const devices::VideoFormatInfo& format) {
        double rate = 0;
        for (const auto& range : format.frameRateRanges)
            rate = std::max(rate, range.maxFrameRate);
        return rate;
    };
    const auto ranked = [&](const devices::VideoFormatInfo& format) {
        return std::pair(format.dimensions.width * format.dimensions.height, fastest(format));
    };
    const auto best = std::ranges::max_element(camera.supportedFormats, {}, ranked);
    if (best == camera.supportedFormats.end())
        return {};
    QString summary
        = QStringLiteral("%1×%2").arg(qRound(best->dimensions.width)).arg(qRound(best->dimensions.height));
    if (const double rate = fastest(*best); rate > 0)
        summary += QStringLiteral(" · %1 fps").arg(QString::number(rate, 'g', 4));
    return summary;
}

CameraDeviceButton::CameraDeviceButton(devices::LegacyCameraDevice device,
    production::UnifiedProductionManager& productionManager, QWidget* parent)
    : QToolButton(parent)
    , device_(std::move(device))
    , productionManager_(&productionManager)
{
    setObjectName(QStringLiteral("cameraDeviceButton"));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAutoRaise(true);
    const int symbolSide = platform::font(platform::FontRole::largeTitle).pixelSize();
    setIconSize(QSize(symbolSide, symbolSide));
    setIcon(QIcon(platform::SymbolIcon::tinted(
        "video.circle.fill", iconSize(), TahoeDesign::SystemColors::blue, devicePixelRatioF())));
    setFont(platform::font(platform::FontRole::headline));
    // Light on the panel's dark surface, as the panel's other texts.
    QPalette light = palette();
    light.setColor(QPalette::ButtonText, TahoeDesign::Colors::primaryText);
    setPalette(light);
    const QString name = QString::fromStdString(device_.displayName);
    setText(name);
    QCoro::connect(describedFormat(productionManager.deviceManager(), device_.deviceID), this,
        [this, name](const QString& summary) {
            if (!summary.isEmpty())
                setText(name + QLatin1Char('\n') + summary);
        });
    connect(this, &QToolButton::clicked, this, [this] { QCoro::connect(activate(), this, [] {}); });
    PTZControlDialog::addMenuItem(*this, productionManager, QString::fromStdString(device_.deviceID), name);
}

namespace {

constexpr int tileInset = 4;
constexpr int captionGap = 8;
constexpr int captionLineGap = 2;

// The camera's name, and below it what it delivers best.
std::pair<QString, QString> captionLines(const QString& text)
{
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    if (end < 0)
        return {text, QString()};
    return {text.left(end), text.mid(end + 1)};
}

QFont detailFont()
{
    return platform::font(platform::FontRole::caption);
}

} // namespace

LiquidGlassMonitor CameraDeviceButton::pictureFrame()
{
    return {TahoeDesign::Colors::preview, 12, 0.4, true};
}

QColor CameraDeviceButton::hoverFill(bool pressed)
{
    return TahoeDesign::withOpacity(TahoeDesign::Colors::primaryText, pressed ? 0.12 : 0.06);
}

QRectF CameraDeviceButton::pictureArea() const
{
    return QRectF(tileInset, tileInset, width() - 2 * tileInset, pictureHeight);
}

QSize CameraDeviceButton::sizeHint() const
{
    const auto [name, detail] = captionLines(text());
    QSize caption = fontMetrics().size(0, name);
    if (!detail.isEmpty()) {
        const QSize below = QFontMetrics(detailFont()).size(0, detail);
        caption = QSize(
            std::max(caption.width(), below.width()), caption.height() + captionLineGap + below.height());
    }
    return {std::max(caption.width(), 96) + 2 * tileInset,
        tileInset + pictureHeight + captionGap + caption.height() + tileInset};
}

void CameraDeviceButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || isDown())
        painter.fillRect(rect(), hoverFill(isDown()));
    const QRectF area = pictureArea();
    pictureFrame().paint(painter, area, [&](QPainter& picture) {
        picture.fillRect(area, TahoeDesign::withOpacity(TahoeDesign::SystemColors::blue, 0.1));
        const QSize symbol = iconSize();
        icon().paint(&picture,
            QRect(QPoint(int(area.center().x()) - symbol.width() / 2,
                      int(area.center().y()) - symbol.height() / 2),
                symbol));
    });
    const auto [name, detail] = captionLines(text());
    QRectF caption(tileInset, area.bottom() + captionGap, width() - 2 * tileInset,
        height() - area.bottom() - captionGap - tileInset);
    painter.setPen(palette().color(QPalette::ButtonText));
    QRectF drawn;
    painter.drawText(caption, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, name, &drawn);
    caption.setTop(drawn.bottom() + captionLineGap);
    painter.setFont(detailFont());
    painter.setPen(TahoeDesign::Colors::secondaryText);
    painter.drawText(caption, Qt::AlignHCenter | Qt::AlignTop, detail);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
}

devices::LegacyCameraDevice CameraDeviceButton::listedDevice(const devices::CameraDevice& camera)
{
    return {
        camera.id, camera.deviceID, camera.displayName, camera.displayName, camera.deviceID, "Unknown", true};
}

QCoro::Task<void> CameraDeviceButton::activate()
{
    const QPointer<production::UnifiedProductionManager> production = productionManager_;
    if (!production)
        co_return;
    std::shared_ptr<devices::CameraFeed> feed
        = co_await production->cameraFeedManager().startFeed(device_.asCameraDeviceInfo());
    if (!production)
        co_return;
    if (!feed)
        for (const auto& running : production->cameraFeedManager().activeFeeds.get())
            if (running && running->deviceInfo.deviceID == device_.deviceID) {
                feed = running;
                break;
            }
    if (feed)
        co_await CameraSourceRouting::load(*production, feed);
}

} // namespace tessaroy::views
