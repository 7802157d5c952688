/*
 * Keeps one row widget and one overlay object per listed item, in step with the overlay manager's
 * list. The add buttons and the rows' remove buttons change nothing here directly: they call the
 * manager, whose didChange leads to showItems, and that makes, reuses or retires the entries. Rows
 * work on their overlay by reference, so an overlay has to stay alive until its row is gone.
 */
#include "Views/Effects/OverlayEffectsPanel.h"

#include "Platform/Ui/SymbolIcon.h"
#include "Views/Effects/OverlayCountdownRow.h"
#include "Views/Effects/OverlayTextRow.h"
#include "Views/Hub/HubLabel.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tessaroy::views {

OverlayEffectsPanel::OverlayEffectsPanel(effects::OverlayManager& overlayManager, QWidget* parent)
    : QWidget(parent)
    , overlayManager_(overlayManager)
    , rows_(new QVBoxLayout)
{
    setObjectName(QStringLiteral("overlayEffectsPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->addWidget(HubLabel::make(tr("Overlays"), platform::FontRole::headline));
    header->addStretch();
    auto* addText = new QPushButton(platform::SymbolIcon::icon("textformat"), tr("Text"));
    addText->setObjectName(QStringLiteral("addTextOverlay"));
    connect(addText, &QPushButton::clicked, this, [this] { overlayManager_.addTextOverlay(); });
    header->addWidget(addText);
    auto* addCountdown = new QPushButton(platform::SymbolIcon::icon("timer"), tr("Countdown"));
    addCountdown->setObjectName(QStringLiteral("addCountdownOverlay"));
    connect(addCountdown, &QPushButton::clicked, this, [this] { overlayManager_.addCountdownOverlay(10); });
    header->addWidget(addCountdown);
    column->addLayout(header);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("overlayList"));
    scroll->setMinimumHeight(220);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* contentColumn = new QVBoxLayout(content);
    // The rows have a layout of their own so that showItems can empty it without touching the
    // stretch below, which holds the rows at the top.
    contentColumn->addLayout(rows_);
    contentColumn->addStretch();
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    subscriptions_ += overlayManager_.overlays.didChange.connect(this, [this](const auto&) { showItems(); });
    // Shows the items the manager already lists, for which no change will be reported.
    showItems();
}

effects::OverlayEffect* OverlayEffectsPanel::overlay(const QUuid& itemID) const
{
    const auto found = entries_.find(itemID);
    return found == entries_.end() ? nullptr : found->second.overlay.get();
}

QWidget* OverlayEffectsPanel::row(const QUuid& itemID) const
{
    const auto found = entries_.find(itemID);
    return found == entries_.end() ? nullptr : found->second.row;
}

// Matches entries to the list by id. With A, B, C shown and A, C, D now listed, A and C move into
// `kept` with their widgets and edits intact, D is made new, and B stays behind in entries_ to be
// retired. Rows are laid out again in list order.
void OverlayEffectsPanel::showItems()
{
    std::map<QUuid, Entry> kept;
    // Deleting a layout item leaves its widget alive, so the rows survive and can be added again
    // below.
    while (rows_->count() > 0)
        delete rows_->takeAt(0);
    for (const effects::OverlayItem& item : overlayManager_.overlays.get()) {
        const QUuid id = item.id();
        Entry entry;
        if (auto found = entries_.find(id); found != entries_.end()) {
            entry = std::move(found->second);
            entries_.erase(found);
        } else {
            // The id is captured by value because `item` refers into the manager's list, which
            // changes on removal.
            auto remove = [this, id] { overlayManager_.remove(id); };
            if (const auto* text = std::get_if<effects::TextOverlay>(&item.content)) {
                auto made = std::make_unique<effects::TextOverlayEffect>();
                // Filled in before the row is built, so the row starts with the item's text. The
                // content is read at this point only; for an item already known, the overlay
                // object keeps what was edited.
                made->text = text->text;
                entry.row = new OverlayTextRow(*made, remove);
                entry.overlay = std::move(made);
            } else if (const auto* countdown = std::get_if<effects::CountdownOverlay>(&item.content)) {
                auto made = std::make_unique<effects::CountdownOverlayEffect>();
                made->totalSeconds = countdown->duration;
                entry.row = new OverlayCountdownRow(*made, remove);
                entry.overlay = std::move(made);
            }
        }
        if (entry.row)
            rows_->addWidget(entry.row);
        kept.emplace(id, std::move(entry));
    }
    // A removed item's row may be the one whose button reported the change: it and its overlay go later.
    for (auto& [id, entry] : entries_) {
        if (!entry.row)
            continue;
        entry.row->hide();
        entry.row->deleteLater();
        // destroyed is emitted after the row's own members and child widgets are gone, and the
        // connection holding the overlay ends after that, so nothing in the row outlives what it
        // refers to. The shared_ptr makes the lambda copyable, which a captured unique_ptr would
        // not.
        QObject::connect(entry.row, &QObject::destroyed,
            [overlay = std::shared_ptr<effects::OverlayEffect>(std::move(entry.overlay))] {});
    }
    entries_ = std::move(kept);
}

} // namespace tessaroy::views
