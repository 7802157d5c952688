/*
 * Lays out one tile for each studio available when the dialog is built; later changes to that list
 * do not show. A click on a tile loads its studio and accepts the dialog, while Cancel rejects it
 * and leaves the production as it was.
 */
#include "Views/Main/StudioSelectorSheet.h"

#include "Views/Style/TahoeDesign.h"

#include "Views/Shell/WindowGeometry.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Production/UnifiedProductionManager.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaroy::views {

StudioSelectorSheet::StudioSelectorSheet(production::UnifiedProductionManager& production, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("studioSelectorSheet"));
    setWindowTitle(tr("Select Studio"));
    setFixedSize(600, 400);
    WindowGeometry::adopt(*this, QStringLiteral("studioSelector"), size());
    auto* column = new QVBoxLayout(this);
    column->setSpacing(20);
    auto* title = new QLabel(tr("Select Studio"));
    QFont titleFont = platform::font(platform::FontRole::title2);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    column->addWidget(title);

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(16);
    int index = 0;
    for (const production::StudioConfiguration& studio : production.availableStudios.get()) {
        auto* tile = new QPushButton(studio.name + u'\n' + studio.description);
        tile->setObjectName(QStringLiteral("studioTile"));
        // A named variable, because the string view below points into these bytes and needs them
        // alive during the call.
        const QByteArray symbol = studio.icon.toUtf8();
        // The icon is as tall as large title text. This relies on a font sized in pixels:
        // pixelSize() is -1 for one sized in points.
        const int side = platform::font(platform::FontRole::largeTitle).pixelSize();
        tile->setIconSize(QSize(side, side));
        tile->setIcon(QIcon(
            platform::SymbolIcon::tinted(std::string_view(symbol.constData(), std::size_t(symbol.size())),
                tile->iconSize(), TahoeDesign::SystemColors::blue, devicePixelRatioF())));
        tile->setMinimumHeight(80);
        // The studio is captured by copy, as the loop's reference does not last until the click;
        // the production is captured by reference and must outlive the dialog.
        connect(tile, &QPushButton::clicked, this, [this, &production, studio] {
            production.loadStudio(studio);
            accept();
        });
        // Two columns, filled row by row: index 2 goes to row 1, column 0, and index 3 to row 1,
        // column 1.
        grid->addWidget(tile, index / 2, index % 2);
        m_tiles.append(tile);
        ++index;
    }
    column->addLayout(grid);
    column->addStretch();
    auto* cancel = new QPushButton(tr("Cancel"));
    cancel->setObjectName(QStringLiteral("cancelStudioSelection"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    column->addWidget(cancel, 0, Qt::AlignLeft);
}

} // namespace tessaroy::views
