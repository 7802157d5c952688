/*
 * Builds a panel over one shared effect chain and turns button clicks, menu choices and drops into
 * operations on that chain. The widgets aren't updated by the handlers themselves: the chain's
 * name, enabled state and effect list announce their changes, and the subscriptions made in the
 * constructor answer by redrawing the header or the cards. The cards and the drop zone send their
 * events through one event filter, which tells them apart by the watched object. A card carries
 * its effect's id rather than a row number, so its position is looked up in the chain whenever an
 * event needs it.
 */
#include "Views/Effects/EffectChainPanel.h"

#include "Views/Style/TahoeDesign.h"

#include "Effects/EffectsLibrary.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Views/Controls/IconButton.h"
#include "Views/Controls/ScrollColumn.h"
#include "Views/Effects/EffectParameterPanel.h"
#include "Views/Hub/HubLabel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tessaroy::views {

EffectChainPanel::EffectChainPanel(effects::SharedEffectChain chain, effects::EffectManager& effectManager,
    platform::ScreenColorSampler& colorSampler, QWidget* parent)
    : QWidget(parent)
    , chain_(std::move(chain))
    , effectManager_(effectManager)
    , colorSampler_(colorSampler)
    , name_(HubLabel::make({}, platform::FontRole::headline))
    , enable_(IconButton::make("eye", tr("Enabled"), "chainEnable"))
    , duplicateChain_(IconButton::make("doc.on.doc", tr("Duplicate Chain"), "chainDuplicate"))
    , cardsColumn_(new QVBoxLayout)
    , dropZone_(new QFrame)
    , menu_(new QMenu(this))
{
    setObjectName(QStringLiteral("effectChainPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("chainPanelHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    // The id selector limits the background to the header itself; a rule without a selector would
    // also reach the labels and buttons inside it. HexArgb keeps the alpha that plain `name()`
    // would drop, leaving an opaque grey.
    header->setStyleSheet(
        QStringLiteral("#chainPanelHeader { background: %1; }")
            .arg(TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.1).name(QColor::HexArgb)));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 8, 12, 8);
    headerRow->addWidget(HubLabel::symbol("link", 14));
    name_->setObjectName(QStringLiteral("chainName"));
    headerRow->addWidget(name_);
    headerRow->addStretch();
    // Only the chain's value is flipped here. The eye icon follows through `isEnabled.didChange`
    // and `showHeader`, so a change made elsewhere shows in the same way.
    connect(enable_, &QToolButton::clicked, this, [this] { chain_->isEnabled = !chain_->isEnabled; });
    headerRow->addWidget(enable_);
    connect(duplicateChain_, &QToolButton::clicked, this, &EffectChainPanel::duplicateChain);
    headerRow->addWidget(duplicateChain_);
    column->addWidget(header);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);

    auto* scroll = new ScrollColumn(QMargins(12, 8, 12, 8), 8);
    QVBoxLayout* contentColumn = scroll->column();
    cardsColumn_->setSpacing(8);
    contentColumn->addLayout(cardsColumn_);
    dropZone_->setObjectName(QStringLiteral("effectDropZone"));
    dropZone_->setFixedHeight(40);
    dropZone_->setAcceptDrops(true);
    dropZone_->setStyleSheet(
        QStringLiteral("#effectDropZone { background: %1; border-radius: 8px; }")
            .arg(TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.1).name(QColor::HexArgb)));
    auto* zoneRow = new QHBoxLayout(dropZone_);
    zoneRow->addStretch();
    zoneRow->addWidget(HubLabel::symbol("plus.circle.dashed", 14));
    zoneRow->addWidget(
        HubLabel::make(tr("Drop effects here"), platform::FontRole::caption, HubLabel::Colour::secondary));
    zoneRow->addStretch();
    // The zone is a plain QFrame without drop handlers of its own, so its drag and drop events are
    // handled in `eventFilter`. Qt sends them only because the zone accepts drops.
    dropZone_->installEventFilter(this);
    contentColumn->addWidget(dropZone_);
    contentColumn->addStretch();
    column->addWidget(scroll, 1);

    subscriptions_ += chain_->name.didChange.connect(this, [this](const auto&) { showHeader(); });
    subscriptions_ += chain_->isEnabled.didChange.connect(this, [this](const auto&) { showHeader(); });
    subscriptions_ += chain_->effects.didChange.connect(this, [this](const auto&) { showCards(); });
    // These two calls give the panel its first contents without waiting for the chain to change.
    showHeader();
    showCards();
}

void EffectChainPanel::duplicateChain()
{
    (void)effectManager_.duplicateChain(*chain_);
}

void EffectChainPanel::duplicateEffect(qsizetype position)
{
    (void)chain_->duplicateEffect(position);
}

std::unique_ptr<QMimeData> EffectChainPanel::rowDragData(qsizetype position) const
{
    // A position outside the list, negative ones included, gives null instead of reaching `at`.
    // With three effects, 0 to 2 are valid. The payload names the chain and the effect by id, so
    // it doesn't depend on the row staying where it was.
    if (position < 0 || position >= qsizetype(chain_->effects->size()))
        return nullptr;
    return EffectRowDrag {chain_->id(), chain_->effects->at(std::size_t(position))->id()}.mimeData();
}

bool EffectChainPanel::dropOnRow(const QMimeData* data, qsizetype targetIndex)
{
    // A row dragged from a panel of another chain decodes correctly but carries a different chain
    // id, so it is refused here.
    const auto drag = EffectRowDrag::from(data);
    if (!drag || drag->chainID != chain_->id())
        return false;
    // The local `effects` doesn't get in the way of `effects::SharedBaseVideoEffect` below: before
    // `::`, lookup considers only namespaces and types.
    const auto& effects = chain_->effects.get();
    const auto found = std::find_if(effects.begin(), effects.end(),
        [&](const effects::SharedBaseVideoEffect& effect) { return effect->id() == drag->effectID; });
    if (found != effects.end())
        chain_->moveEffect({qsizetype(found - effects.begin())}, targetIndex);
    // Also true when the effect has left the chain since the drag began: nothing moves, but the
    // payload did belong to this chain.
    return true;
}

bool EffectChainPanel::dropOnZone(const QMimeData* data)
{
    if (!data)
        return false;
    bool added = false;
    // The formats are tried in order and the first one present decides. If the octet-stream data
    // names no effect, the plain text is not tried and the result is false.
    for (const QString& format : {QStringLiteral("application/octet-stream"), QStringLiteral("text/plain")}) {
        if (!data->hasFormat(format))
            continue;
        // The whole text must be a display name: nothing is trimmed and case counts.
        if (auto effect = effects::EffectsLibrary::createEffect(QString::fromUtf8(data->data(format)))) {
            chain_->addEffect(std::move(effect));
            added = true;
        }
        break;
    }
    return added;
}

QMenu* EffectChainPanel::rowMenu(qsizetype position)
{
    // One menu serves all rows, so it is emptied and filled again with entries that capture the
    // requested position.
    menu_->clear();
    menu_->addAction(tr("Duplicate"), this, [this, position] { duplicateEffect(position); });
    menu_->addAction(tr("Remove"), this, [this, position] { chain_->removeEffect(position); });
    return menu_;
}

std::vector<EffectParameterPanel*> EffectChainPanel::cards() const
{
    // The order comes from the layout, which follows the chain; `cards_` is a map sorted by effect
    // id and would give an unrelated order.
    std::vector<EffectParameterPanel*> ordered;
    for (int at = 0; at < cardsColumn_->count(); ++at) {
        if (auto* card = qobject_cast<EffectParameterPanel*>(cardsColumn_->itemAt(at)->widget()))
            ordered.push_back(card);
    }
    return ordered;
}

bool EffectChainPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dropZone_) {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both. Only the presence
        // of text or data is checked while hovering; whether it names an effect is decided at the
        // drop.
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            const bool named = drag->mimeData()->hasFormat(QStringLiteral("application/octet-stream"))
                || drag->mimeData()->hasText();
            drag->setAccepted(named);
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            drop->setAccepted(dropOnZone(drop->mimeData()));
            return true;
        }
        return false;
    }
    // The watched object is a card or its header button; both lead to the card's current row.
    // Anything else gives -1 and passes through unfiltered.
    const qsizetype position = positionOfCard(watched);
    if (position < 0)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Kept in the coordinates of the pressed widget, which also receives the moves while the
        // button is held, so the two points can be subtracted. The press is passed on so that the
        // header button still works.
        pressPosition_ = static_cast<QMouseEvent*>(event)->position().toPoint();
        return false;
    case QEvent::MouseMove: {
        auto* move = static_cast<QMouseEvent*>(event);
        // A small movement still counts as a click. With a start distance of 10, going from (20,
        // 10) to (25, 13) is 5 + 3 = 8 and starts nothing.
        if (!(move->buttons() & Qt::LeftButton)
            || (move->position().toPoint() - pressPosition_).manhattanLength()
                < QApplication::startDragDistance())
            return false;
        auto* drag = new QDrag(this);
        // QDrag takes ownership of the mime data, hence the `release`.
        drag->setMimeData(rowDragData(position).release());
        // This runs until the drag ends, so a drop on another card may already have moved the
        // effect and laid the cards out again when it returns.
        drag->exec(Qt::MoveAction);
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const auto row = EffectRowDrag::from(drag->mimeData());
        drag->setAccepted(row && row->chainID == chain_->id());
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        drop->setAccepted(dropOnRow(drop->mimeData(), position));
        return true;
    }
    case QEvent::ContextMenu:
        rowMenu(position)->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    default:
        return false;
    }
}

void EffectChainPanel::showHeader()
{
    name_->setText(chain_->name);
    const bool on = chain_->isEnabled;
    enable_->setIcon(QIcon(platform::SymbolIcon::tinted(on ? "eye" : "eye.slash", enable_->iconSize(),
        on ? TahoeDesign::SystemColors::blue : TahoeDesign::SystemColors::gray, devicePixelRatioF())));
}

void EffectChainPanel::showCards()
{
    std::map<QUuid, EffectParameterPanel*> kept;
    // Deleting a layout item doesn't delete its widget, so the cards survive this and can be added
    // again in the new order.
    while (cardsColumn_->count() > 0)
        delete cardsColumn_->takeAt(0);
    for (const auto& effect : chain_->effects.get()) {
        EffectParameterPanel* card = nullptr;
        // A card whose effect is still in the chain is reused, which keeps its widget state
        // through a reorder. Taking it out of `cards_` leaves there only the cards whose effects
        // are gone. From A, B, C to C, A, both cards move to `kept` and B's remains for removal.
        if (const auto found = cards_.find(effect->id()); found != cards_.end()) {
            card = found->second;
            cards_.erase(found);
        } else {
            card = new EffectParameterPanel(effect, colorSampler_);
            card->setAcceptDrops(true);
            // Filters are installed once, when the card is made. The header button needs its own
            // because a filter on the card doesn't see events delivered to a child.
            card->installEventFilter(this);
            card->headerButton()->installEventFilter(this);
        }
        card->setProperty("effectID", effect->id());
        cardsColumn_->addWidget(card);
        kept.emplace(effect->id(), card);
    }
    for (const auto& [id, card] : cards_) {
        // The card is no longer in the layout but would stay visible at its old place until the
        // deferred deletion. Deletion is deferred because one of the card's own events may have
        // led here.
        card->hide();
        card->deleteLater();
    }
    cards_ = std::move(kept);
}

qsizetype EffectChainPanel::positionOfCard(const QObject* card) const
{
    // Climbs from the header button, or another child, to the card that holds it; a card matches
    // at once.
    while (card && !qobject_cast<const EffectParameterPanel*>(card))
        card = card->parent();
    if (!card)
        return -1;
    // The id is set by `showCards`. Searching the chain for it gives the present row: if the
    // effect order is A, C, B, the card of B gives 2, wherever it was before.
    const QUuid id = card->property("effectID").toUuid();
    const auto& effects = chain_->effects.get();
    const auto found = std::find_if(effects.begin(), effects.end(),
        [&](const effects::SharedBaseVideoEffect& effect) { return effect->id() == id; });
    return found == effects.end() ? -1 : qsizetype(found - effects.begin());
}

} // namespace tessaroy::views
