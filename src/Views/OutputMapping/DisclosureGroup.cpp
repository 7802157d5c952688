/*
 * Builds a foldable group whose open state lives in the header button's checked flag. A click and
 * setExpanded() both change that flag, and the button's toggled signal then shows or hides the
 * content and redraws the chevron.
 */
#include "Views/OutputMapping/DisclosureGroup.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Views/OutputMapping/PanelSectionParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

constexpr int chevronPixels = 12;

} // namespace

// Takes over content, which must not be null: adding it to the layout makes the group its parent.
DisclosureGroup::DisclosureGroup(
    const QString& title, const char* symbolName, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , header_(new QPushButton)
    , chevron_(new QLabel)
    , content_(content)
{
    setObjectName(QStringLiteral("outputMappingGroup"));
    setAccessibleName(title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    header_->setObjectName(QStringLiteral("outputMappingGroupHeader"));
    header_->setAccessibleName(title);
    header_->setFlat(true);
    header_->setCheckable(true);
    header_->setChecked(true);
    header_->setCursor(Qt::PointingHandCursor);
    // The labels inside take no clicks, so a click anywhere on the row toggles the group.
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(6);
    row->addWidget(chevron_);
    row->addWidget(panelSymbol(symbolName, 16));
    auto* name = new QLabel(title);
    QFont font = platform::font(platform::FontRole::subheadline);
    font.setWeight(QFont::Medium);
    name->setFont(font);
    row->addWidget(name);
    row->addStretch();
    // A push button sizes itself by its own text and icon and ignores a layout inside it, so
    // without this the row could be clipped. The row has to be filled first.
    header_->setMinimumHeight(row->sizeHint().height());
    connect(header_, &QPushButton::toggled, this, [this](bool open) {
        content_->setVisible(open);
        showChevron();
    });
    column->addWidget(header_);
    column->addWidget(content_);
    // The button was checked before toggled was connected, so the first chevron has to be drawn
    // here.
    showChevron();
}

bool DisclosureGroup::isExpanded() const
{
    return header_->isChecked();
}

// Setting the state the group already has emits no toggled, so nothing is redrawn.
void DisclosureGroup::setExpanded(bool expanded)
{
    header_->setChecked(expanded);
}

void DisclosureGroup::showChevron()
{
    const char* symbol = isExpanded() ? "chevron.down" : "chevron.right";
    chevron_->setPixmap(platform::SymbolIcon::icon(symbol).pixmap(chevronPixels, chevronPixels));
    // Keeps the symbol's name readable, which the pixmap does not tell.
    chevron_->setProperty("symbolName", QString::fromLatin1(symbol));
}

} // namespace tessaroy::views
