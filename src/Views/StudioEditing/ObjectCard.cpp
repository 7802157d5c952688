#include "Views/StudioEditing/ObjectCard.h"

#include "Views/StudioEditing/StudioEditingStyle.h"

#include "Studio/StudioAssets.h"
#include "Studio/StudioConsoleText.h"
#include "Studio/VirtualStudioManager.h"

#include "Platform/Log/Console.h"
#include "Platform/Ui/SymbolIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <typeinfo>

namespace tessaroy::views {

namespace {

constexpr auto objectCardPressFlash = std::chrono::milliseconds(100);
constexpr auto objectCardDragPulse = std::chrono::milliseconds(500);

} // namespace

ObjectCard::ObjectCard(const studio::StudioAsset& asset, studio::VirtualStudioManager& studioManager,
    platform::Scheduler& scheduler, QWidget* parent)
    : StudioAssetCard(asset, scheduler, objectCardDragPulse, parent)
    , m_studioManager(studioManager)
    , m_scheduler(scheduler)
{
    setObjectName(QStringLiteral("objectCard"));
    setFixedWidth(100);
    setMinimumHeight(124);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (isDragging())
            return;
        m_pressed = true;
        update();
        m_pressReset = m_scheduler.scheduleOnce(objectCardPressFlash, [this] {
            m_pressed = false;
            update();
        });
        addObjectToScene();
    });
}

ObjectCard::~ObjectCard() = default;

void ObjectCard::addObjectToScene()
{
    const osg::Vec3d position(static_cast<float>(QRandomGenerator::global()->bounded(4.0) - 2.0), 0, -5);
    platform::console(QStringLiteral("🎯 Adding ") + asset().assetName() + QStringLiteral(" to scene at ")
        + studio::consoleVectorText(position));
    addToStage(m_studioManager, asset(), position);
}

void ObjectCard::addToStage(
    studio::VirtualStudioManager& studioManager, const studio::StudioAsset& asset, const osg::Vec3d& position)
{
    if (const auto* wall = dynamic_cast<const studio::LEDWallAsset*>(&asset)) {
        studioManager.addLEDWall(*wall, position);
    } else if (const auto* camera = dynamic_cast<const studio::CameraAsset*>(&asset)) {
        auto virtualCamera = std::make_shared<studio::VirtualCamera>(camera->name, position);
        virtualCamera->focalLength = static_cast<float>(camera->focalLength);
        auto cameras = studioManager.virtualCameras.get();
        cameras.push_back(virtualCamera);
        studioManager.virtualCameras = std::move(cameras);
        platform::SceneNode(studioManager.scene()).addChild(virtualCamera->node);
    } else if (const auto* light = dynamic_cast<const studio::LightAsset*>(&asset)) {
        studioManager.addLight(*light, position);
    } else if (const auto* piece = dynamic_cast<const studio::SetPieceAsset*>(&asset)) {
        studioManager.addSetPiece(*piece, position);
    } else if (const auto* staging = dynamic_cast<const studio::StagingAsset*>(&asset)) {
        studioManager.addStagingEquipment(*staging, position);
    } else {
        platform::console(
            QStringLiteral("⚠️ Unknown asset type: ") + QString::fromLatin1(typeid(asset).name()));
    }
}

void ObjectCard::dragStarted()
{
    platform::console(QStringLiteral("🎯 Starting drag for: ") + asset().assetName()
        + QStringLiteral(" with ID: ") + dragText(asset()));
}

void ObjectCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double scale = m_pressed ? 0.95 : isDragging() ? 1.1 : isHovered() ? 1.05 : 1.0;
    painter.translate(width() / 2.0, height() / 2.0);
    painter.scale(scale, scale);
    painter.translate(-width() / 2.0, -height() / 2.0);
    painter.setOpacity(isDragging() ? 0.8 : 1.0);

    const QRectF tile((width() - 80) / 2.0, 0, 80, 80);
    QLinearGradient gradient(tile.topLeft(), tile.bottomRight());
    gradient.setColorAt(0, StudioEditingStyle::colorOf(asset().color(), 0.3));
    gradient.setColorAt(1, StudioEditingStyle::colorOf(asset().color(), 0.1));
    QPainterPath square;
    square.addRoundedRect(tile, 12, 12);
    painter.fillPath(square, gradient);
    painter.setPen(
        QPen(StudioEditingStyle::colorOf(asset().color(), isHovered() ? 0.8 : 0.3), isHovered() ? 2 : 1));
    painter.drawPath(square);
    painter.drawPixmap(tile.center() - QPointF(16, 16),
        platform::SymbolIcon::tinted(asset().icon().toStdString(), QSize(32, 32),
            StudioEditingStyle::colorOf(asset().color()), devicePixelRatioF()));
    const QRectF dot(tile.right() - 20, tile.top() + 8, 12, 12);
    painter.setBrush(StudioEditingStyle::colorOf(asset().color()));
    painter.setPen(QPen(Qt::white, 2));
    painter.drawEllipse(dot);
    if (isHovered() && !isDragging()) {
        const QRectF badge(tile.center() - QPointF(16, 16), QSizeF(32, 32));
        painter.setBrush(QColor(0, 0, 0, 204));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(badge);
        painter.drawPixmap(badge.topLeft() + QPointF(8, 8),
            platform::SymbolIcon::tinted("plus", QSize(16, 16), Qt::white, devicePixelRatioF()));
    }
    QFont font = painter.font();
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    painter.setFont(font);
    painter.setPen(Qt::white); // cards sit on the browser's dark band
    painter.drawText(QRectF(0, 92, width(), 32), Qt::AlignCenter | Qt::TextWordWrap, asset().assetName());
}

} // namespace tessaroy::views
