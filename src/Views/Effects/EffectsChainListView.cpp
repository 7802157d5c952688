/*
 * Mirrors one effect chain as widgets and sends the user's edits back into it. A change of the
 * chain's effect list leads to showRows, a change of its switch or opacity to showValues. The map
 * finds rows by effect id so that they can be reused, while the layout alone holds their order.
 * Row actions do not alter the rows themselves: they change the chain, and its notice brings the
 * list along.
 */
#include "Views/Effects/EffectsChainListView.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"

#include "Views/Controls/FloatSlider.h"
#include "Views/Controls/ViewTransition.h"
#include "Views/Effects/EffectListItemView.h"
#include "Views/Hub/HubLabel.h"
#include "Views/Style/TahoeDesign.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace tessaroy::views {

EffectsChainListView::EffectsChainListView(effects::SharedEffectChain chain, EffectOutputType outputType,
    platform::ScreenColorSampler& colorSampler, QWidget* parent)
    : QWidget(parent)
    , chain_(std::move(chain))
    , outputType_(outputType)
    , colorSampler_(colorSampler)
    , enableAll_(new QCheckBox(tr("Enable All")))
    , opacity_(new FloatSlider(0, 1))
    , emptyText_(HubLabel::make(tr("No effects in %1").arg(effectOutputName(outputType).toLower()),
          platform::FontRole::caption, HubLabel::Colour::secondary))
    , rowsColumn_(new QVBoxLayout)
{
    setObjectName(QStringLiteral("effectChainList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* chainRow = new QWidget;
    chainRow->setObjectName(QStringLiteral("chainRow"));
    chainRow->setAttribute(Qt::WA_StyledBackground);
    chainRow->setStyleSheet(
        QStringLiteral("#chainRow { background: %1; }")
            .arg(TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.1).name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(chainRow);
    row->setContentsMargins(10, 8, 10, 8);
    enableAll_->setObjectName(QStringLiteral("enableAll"));
    connect(enableAll_, &QCheckBox::toggled, this, [this](bool on) { chain_->isEnabled = on; });
    row->addWidget(enableAll_);
    row->addStretch();
    row->addWidget(HubLabel::make(tr("Opacity"), platform::FontRole::caption, HubLabel::Colour::secondary));
    opacity_->setObjectName(QStringLiteral("chainOpacity"));
    opacity_->setReadout([](double value) { return opacityText(float(value)); }, 35);
    opacity_->slider()->setFixedWidth(80);
    opacity_->slider()->setAccessibleName(tr("Opacity"));
    // Starts from the slider's own palette so that only the highlight role changes.
    QPalette tint = opacity_->slider()->palette();
    tint.setColor(QPalette::Highlight, effectOutputColor(outputType_));
    opacity_->slider()->setPalette(tint);
    connect(
        opacity_, &FloatSlider::valueChanged, this, [this](double value) { chain_->opacity = float(value); });
    row->addWidget(opacity_);
    column->addWidget(chainRow);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);

    // The rows take their full height: the inspector around the list is what scrolls. A scroll
    // area of its own here shrank to its minimum and showed one slider at a time.
    auto* contentColumn = new QVBoxLayout;
    contentColumn->setContentsMargins(10, 8, 10, 8);
    contentColumn->setSpacing(4);
    emptyNotice_ = new QWidget;
    auto* notice = new QVBoxLayout(emptyNotice_);
    notice->setContentsMargins(0, 40, 0, 40);
    notice->setSpacing(12);
    auto* tray = new QLabel;
    tray->setObjectName(QStringLiteral("chainEmptySymbol"));
    tray->setAlignment(Qt::AlignCenter);
    const int traySide = platform::font(platform::FontRole::title).pixelSize();
    tray->setPixmap(platform::SymbolIcon::tinted(
        "tray", QSize(traySide, traySide), HubLabel::secondaryColour(), devicePixelRatioF()));
    notice->addWidget(tray);
    emptyText_->setObjectName(QStringLiteral("chainEmptyText"));
    emptyText_->setAlignment(Qt::AlignCenter);
    notice->addWidget(emptyText_);
    contentColumn->addWidget(emptyNotice_);
    rowsColumn_->setSpacing(4);
    contentColumn->addLayout(rowsColumn_);
    column->addLayout(contentColumn);
    column->addStretch();

    const auto follow = [this](const auto&) { showValues(); };
    subscriptions_ += chain_->effects.didChange.connect(this, [this](const auto&) { showRows(); });
    subscriptions_ += chain_->isEnabled.didChange.connect(this, follow);
    subscriptions_ += chain_->opacity.didChange.connect(this, follow);
    // The first fill comes last because it uses the notice and the layouts built above.
    showValues();
    showRows();
}

// Reads the layout, since the map is sorted by id and not by chain position. Rows that are
// shrinking away have already been taken out of the layout and are not returned.
std::vector<EffectListItemView*> EffectsChainListView::rows() const
{
    std::vector<EffectListItemView*> ordered;
    for (int at = 0; at < rowsColumn_->count(); ++at) {
        if (auto* row = qobject_cast<EffectListItemView*>(rowsColumn_->itemAt(at)->widget()))
            ordered.push_back(row);
    }
    return ordered;
}

QString EffectsChainListView::opacityText(float opacity)
{
    // The cast drops the fraction: 0.5 gives "50%", and 0.999 gives 99.9 and so "99%", so a chain
    // just short of full opacity does not claim 100%.
    return QStringLiteral("%1%").arg(int(opacity * 100.0f));
}

void EffectsChainListView::showValues()
{
    // Keeps setChecked from emitting toggled, which would write the switch back into the chain.
    const QSignalBlocker blocker(enableAll_);
    enableAll_->setChecked(chain_->isEnabled);
    opacity_->setValue(chain_->opacity);
}

void EffectsChainListView::showRows()
{
    const auto& effects = chain_->effects.get();
    emptyNotice_->setVisible(effects.empty());
    std::map<QUuid, EffectListItemView*> kept;
    // Deletes only the layout items. The row widgets remain children of the list with their state
    // and geometry, and the loop below adds the ones still needed in their new order.
    while (rowsColumn_->count() > 0)
        delete rowsColumn_->takeAt(0);
    const int count = int(effects.size());
    for (int index = 0; index < count; ++index) {
        const effects::SharedBaseVideoEffect& effect = effects[std::size_t(index)];
        EffectListItemView* row = nullptr;
        // Each reused row is taken out of rows_, so what remains after the loop is the rows whose
        // effects have left. With rows A, B, C and a chain that is now C, A, the loop takes C and
        // then A, and B is left over to shrink away.
        if (const auto found = rows_.find(effect->id()); found != rows_.end()) {
            row = found->second;
            rows_.erase(found);
        } else {
            row = new EffectListItemView(effect, outputType_, colorSampler_);
            // The rows of the first showing are there from the start; later ones come in.
            if (shownOnce_)
                ViewTransition::enter(row, EffectListItemView::motion);
        }
        // Actions are made anew for reused rows as well, because a row's neighbours may have
        // changed: the last of two rows gains a move down once a third effect follows it.
        EffectListItemView::Actions actions;
        // Each action finds the effect again, so it acts on its position at the time of the press.
        const std::weak_ptr<effects::BaseVideoEffect> weak = effect;
        // The weak pointer keeps a row's actions from holding a removed effect alive. Once the
        // effect is gone, lock gives null and positionOf answers -1.
        const auto at = [this, weak] { return positionOf(weak.lock()); };
        actions.onRemove = [this, at] { chain_->removeEffect(at()); };
        actions.onDuplicate = [this, at] { (void)chain_->duplicateEffect(at()); };
        // The first row gets no move up. The position is checked again at the press, as the chain
        // may have changed since: an effect at 2 moves to 1, while 0 and -1 do nothing.
        if (index > 0)
            actions.onMoveUp = [this, at] {
                if (const qsizetype position = at(); position > 0)
                    chain_->moveEffect({position}, position - 1);
            };
        // The last row gets no move down. In a chain of three, an effect at 1 passes the check
        // with 1 + 2 = 3 and goes to the end; at 2 the sum is 4, and nothing moves.
        if (index < count - 1)
            actions.onMoveDown = [this, at] {
                // The destination counts before the move: after the effect below.
                if (const qsizetype position = at();
                    position >= 0 && position + 2 <= qsizetype(chain_->effects->size()))
                    chain_->moveEffect({position}, position + 2);
            };
        row->setPosition(index, count, std::move(actions));
        rowsColumn_->addWidget(row);
        kept.emplace(effect->id(), row);
    }
    // A row whose effect has left may be the one whose button reported the change. Out of the list
    // and out of reach at once, it shrinks away where it stood.
    for (const auto& [id, row] : rows_) {
        // These rows are no longer in the layout, so the remaining rows move up into their space;
        // raising them keeps the shrinking visible on top.
        row->setEnabled(false);
        row->raise();
        ViewTransition::leave(row, TransitionEffect::Kind::shrinking, EffectListItemView::motion, [row] {
            row->hide();
            row->deleteLater();
        });
    }
    // Leaving rows are now in neither the map nor the layout. If an effect returns while its old
    // row is still shrinking, it gets a new row.
    rows_ = std::move(kept);
    // Set even when the chain was empty, so the first effect added to an empty list does animate
    // in.
    shownOnce_ = true;
}

qsizetype EffectsChainListView::positionOf(const effects::SharedBaseVideoEffect& effect) const
{
    // Compares pointers, not ids. A null pointer matches no entry, since showRows already relies
    // on every effect in the chain being non-null.
    const auto& effects = chain_->effects.get();
    const auto found = std::find(effects.begin(), effects.end(), effect);
    return found == effects.end() ? -1 : qsizetype(found - effects.begin());
}

} // namespace tessaroy::views
