#include "Views/Main/VirtualSourceView.h"

#include "Views/Main/VirtualCameraButton.h"

#include "Platform/Runtime/MainThread.h"
#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Production/UnifiedProductionManager.h"
#include "Studio/VirtualStudioManager.h"
#include "Views/Style/TahoeDesign.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace tessaroy::views {

namespace {

QLabel* secondary(const QString& text, platform::FontRole role)
{
    auto* label = new QLabel(text);
    label->setFont(platform::font(role));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    // The panel's caption colour: the palette's placeholder grey is too dark on the panel.
    palette.setColor(QPalette::WindowText, TahoeDesign::Colors::secondaryText);
    label->setPalette(palette);
    return label;
}

} // namespace

QString VirtualSourceView::focalLengthText(double focalLength)
{
    if (!std::isfinite(focalLength) || std::fabs(focalLength) >= 9.2e18)
        return QStringLiteral("Focal: —");
    return QStringLiteral("Focal: ") + QString::number(qint64(std::trunc(focalLength)))
        + QStringLiteral("mm");
}

VirtualSourceView::VirtualSourceView(production::UnifiedProductionManager& production, QWidget* parent)
    : QWidget(parent)
    , m_production(production)
{
    setObjectName(QStringLiteral("virtualSourceView"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    auto* title = secondary(tr("Virtual Sources"), platform::FontRole::caption);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->addWidget(title);
    header->addStretch();
    m_count = new QLabel;
    m_count->setObjectName(QStringLiteral("virtualCameraCount"));
    m_count->setFont(platform::font(platform::FontRole::caption2));
    m_count->setStyleSheet(QStringLiteral("color: %1;").arg(TahoeDesign::SystemColors::blue.name()));
    header->addWidget(m_count);
    column->addLayout(header);

    m_empty = new QWidget;
    m_empty->setObjectName(QStringLiteral("virtualEmptyState"));
    auto* empty = new QVBoxLayout(m_empty);
    empty->setSpacing(16);
    auto* cube = new QLabel;
    const int cubeSide = platform::font(platform::FontRole::largeTitle).pixelSize();
    cube->setPixmap(platform::SymbolIcon::tinted("cube.transparent", QSize(cubeSide, cubeSide),
        TahoeDesign::Colors::secondaryText, devicePixelRatioF()));
    cube->setAlignment(Qt::AlignCenter);
    empty->addWidget(cube);
    empty->addWidget(secondary(tr("No Virtual Cameras"), platform::FontRole::headline));
    empty->addWidget(secondary(tr("Add cameras in Virtual Studio mode"), platform::FontRole::caption));
    column->addWidget(m_empty);

    m_gridBox = new QWidget;
    m_grid = new QGridLayout(m_gridBox);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setVerticalSpacing(8);
    column->addWidget(m_gridBox);
    column->addStretch();

    m_subscriptions += m_production.studioManager().virtualCameras.didChange.connect(
        this, [this](const auto&) { platform::MainThread::post(this, [this] { rebuild(); }); });
    rebuild();
}

void VirtualSourceView::rebuild()
{
    for (QWidget* tile : std::as_const(m_tiles)) {
        // Hidden at once: the deletion waits for the event loop.
        tile->hide();
        tile->deleteLater();
    }
    m_tiles.clear();
    const auto& cameras = m_production.studioManager().virtualCameras.get();
    m_count->setText(tr("%1 cameras").arg(cameras.size()));
    m_empty->setVisible(cameras.empty());
    m_gridBox->setVisible(!cameras.empty());
    int index = 0;
    for (const auto& camera : cameras) {
        auto* tile = new VirtualCameraButton(camera, m_production);
        m_grid->addWidget(tile, index / 2, index % 2);
        m_tiles.append(tile);
        ++index;
    }
}

} // namespace tessaroy::views
