/*
 * Filters the set-piece catalog and builds one section's widgets from the result, all within the
 * constructor. The header is made first and shows the filtered count; the cards follow for an open
 * section that has a match. A click on the header runs the given callback and changes nothing
 * here, because the open state is a constructor argument. The filter is static, so it can be asked
 * for matches without a widget.
 */
#include "Views/StudioEditing/SetPieceSubcategorySection.h"

#include "Views/StudioEditing/DraggableSetPiece.h"
#include "Views/StudioEditing/StudioEditingStyle.h"
#include "Views/Style/TahoeDesign.h"

#include "Studio/StudioAssets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaroy::views {

// The pointers refer to the elements of predefinedPieces() and keep its order, which becomes the
// order of the cards in the grid. No match gives an empty vector.
std::vector<const studio::SetPieceAsset*> SetPieceSubcategorySection::setPieces(
    studio::StudioCategory category, studio::SetPieceSubcategory subcategory, const QString& searchText)
{
    std::vector<const studio::SetPieceAsset*> pieces;
    for (const auto& piece : studio::SetPieceAsset::predefinedPieces()) {
        // The search text is used as given, so surrounding blanks count: "desk" finds "News Desk",
        // while "desk " with a trailing blank does not.
        if (piece.category == category && piece.subcategory == subcategory
            && (searchText.isEmpty() || piece.name.contains(searchText, Qt::CaseInsensitive)))
            pieces.push_back(&piece);
    }
    return pieces;
}

SetPieceSubcategorySection::SetPieceSubcategorySection(studio::SetPieceSubcategory subcategory,
    studio::StudioCategory category, bool isExpanded, const QString& searchText,
    std::function<void()> onToggle, studio::VirtualStudioManager& studioManager,
    platform::Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("setPieceSection"));
    const auto pieces = setPieces(category, subcategory, searchText);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    const QString name = studio::setPieceSubcategoryName(subcategory);
    auto* header = new QPushButton;
    header->setObjectName(QStringLiteral("setPieceSectionHeader"));
    header->setAccessibleName(name);
    header->setFlat(true);
    header->setProperty("expanded", isExpanded);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);
    row->addWidget(StudioEditingStyle::symbol(isExpanded ? "chevron.down" : "chevron.right",
        StudioEditingStyle::symbolSide(platform::FontRole::caption), TahoeDesign::Colors::secondaryText));
    // The Latin-1 copy of the icon name is a temporary that lasts until this whole statement ends,
    // which covers the call that reads the pointer.
    row->addWidget(
        StudioEditingStyle::symbol(studio::setPieceSubcategoryIcon(subcategory).toLatin1().constData(),
            StudioEditingStyle::symbolSide(platform::FontRole::callout), TahoeDesign::SystemColors::blue));
    row->addWidget(new QLabel(name));
    row->addStretch();
    auto* count = new QLabel(QString::number(pieces.size()));
    count->setObjectName(QStringLiteral("setPieceCount"));
    row->addWidget(count);
    // A push button sizes itself from its own text and icon, both absent here, and not from a
    // layout inside it. Without this minimum the row could be squashed.
    header->setMinimumHeight(row->sizeHint().height());
    // The callback must hold a function: calling an empty std::function throws on the click.
    connect(header, &QPushButton::clicked, this, [onToggle = std::move(onToggle)] { onToggle(); });
    column->addWidget(header);

    // A closed section stops here with its count already in the header, so no cards are built for
    // pieces that are not on view.
    if (!isExpanded || pieces.empty())
        return;
    auto* grid = new QGridLayout;
    grid->setContentsMargins(16, 4, 16, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(8);
    int index = 0;
    for (const studio::SetPieceAsset* piece : pieces) {
        // Two cards to a row, filled left to right: index 0 and 1 give row 0, and index 5 gives
        // row 2, column 1.
        grid->addWidget(new DraggableSetPiece(*piece, studioManager, scheduler), index / 2, index % 2);
        ++index;
    }
    column->addLayout(grid);
}

} // namespace tessaroy::views
