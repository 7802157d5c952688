/*
 * Shows the effects on one of two buses, preview or program, below a selector with counts and a
 * clear button. selectedOutput_ names the bus on show and is kept in step with the manager's
 * selected chain in both directions: selectOutput writes that chain, and followSelectedChain reads
 * it back. Every route ends in refresh, which asks the manager for both chains again and replaces
 * only what no longer matches. A notice from the switcher arrives ahead of its change, so it
 * merely queues a refresh.
 */
#include "Views/Effects/EffectsListPanel.h"

#include "Platform/Ui/SystemScreenColorSampler.h"
#include "Views/Controls/IconButton.h"
#include "Views/Effects/EffectsChainListView.h"
#include "Views/Effects/OutputSelectorButton.h"
#include "Views/Hub/HubLabel.h"
#include "Views/Style/TahoeDesign.h"

#include "Platform/Ui/SymbolIcon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessaroy::views {

EffectsListPanel::EffectsListPanel(effects::EffectManager& effectManager,
    production::PreviewProgramManager& previewProgramManager, QWidget* parent)
    : EffectsListPanel(
        effectManager, previewProgramManager, platform::SystemScreenColorSampler::shared(), parent)
{
}

// The manager, the switcher and the sampler are kept by reference and have to outlive the panel.
EffectsListPanel::EffectsListPanel(effects::EffectManager& effectManager,
    production::PreviewProgramManager& previewProgramManager, platform::ScreenColorSampler& colorSampler,
    QWidget* parent)
    : QWidget(parent)
    , effectManager_(effectManager)
    , previewProgramManager_(previewProgramManager)
    , colorSampler_(colorSampler)
    , clear_(IconButton::make("trash", tr("Remove All Effects"), "clearEffects"))
    , previewButton_(new OutputSelectorButton(OutputType::preview))
    , programButton_(new OutputSelectorButton(OutputType::program))
    , content_(new QVBoxLayout)
    , emptyNotice_(new QWidget)
    , emptyText_(HubLabel::make({}, platform::FontRole::caption, HubLabel::Colour::secondary))
{
    setObjectName(QStringLiteral("effectsListPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("effectsHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(
        QStringLiteral("#effectsHeader { background: %1; }")
            .arg(TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.05).name(QColor::HexArgb)));
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setSpacing(8);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(HubLabel::make(tr("Applied Effects"), platform::FontRole::headline));
    titleRow->addStretch();
    clear_->setIcon(QIcon(platform::SymbolIcon::tinted(
        "trash", clear_->iconSize(), TahoeDesign::SystemColors::red, devicePixelRatioF())));
    connect(clear_, &QToolButton::clicked, this, &EffectsListPanel::clearCurrentEffects);
    titleRow->addWidget(clear_);
    headerColumn->addLayout(titleRow);
    auto* selector = new QHBoxLayout;
    selector->setSpacing(6);
    for (OutputSelectorButton* button : {previewButton_, programButton_}) {
        connect(button, &QPushButton::clicked, this, [this, button] { selectOutput(button->output()); });
        selector->addWidget(button);
    }
    headerColumn->addLayout(selector);
    column->addWidget(header);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);

    auto* notice = new QVBoxLayout(emptyNotice_);
    notice->setSpacing(16);
    notice->addStretch();
    // The title is made before the symbol because the symbol takes its colour from the title's
    // palette; it is added afterwards, so it stands below.
    QLabel* title
        = HubLabel::make(tr("No Effects Applied"), platform::FontRole::headline, HubLabel::Colour::secondary);
    auto* wand = new QLabel;
    wand->setObjectName(QStringLiteral("effectsEmptySymbol"));
    wand->setAlignment(Qt::AlignCenter);
    const int wandSide = platform::font(platform::FontRole::largeTitle).pixelSize();
    wand->setPixmap(platform::SymbolIcon::tinted("wand.and.stars.inverse", QSize(wandSide, wandSide),
        title->palette().color(QPalette::PlaceholderText), devicePixelRatioF()));
    notice->addWidget(wand);
    title->setAlignment(Qt::AlignCenter);
    notice->addWidget(title);
    emptyText_->setObjectName(QStringLiteral("effectsEmptyText"));
    emptyText_->setAlignment(Qt::AlignCenter);
    emptyText_->setWordWrap(true);
    notice->addWidget(emptyText_);
    notice->addStretch();
    emptyNotice_->setObjectName(QStringLiteral("effectsEmptyNotice"));
    content_->addWidget(emptyNotice_);
    column->addLayout(content_, 1);

    // Recorded before subscribing, so that a first notice repeating this same chain does not count
    // as a change in followSelectedChain.
    if (effectManager_.selectedChain.get())
        selectedChainID_ = effectManager_.selectedChain.get()->id();
    subscriptions_ += effectManager_.selectedChain.didChange.connect(
        this, [this](const auto&) { followSelectedChain(); });
    // The switcher announces before it changes, and may file a new chain under a bus (a take): look
    // again in the next turn.
    subscriptions_ += previewProgramManager_.objectWillChange.connect(this, [this] {
        // Several announcements in one turn share a single refresh.
        if (refreshQueued_)
            return;
        refreshQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before the refresh, so an announcement made during it can queue another.
                // The call is bound to the panel, and Qt drops it if the panel is destroyed first.
                refreshQueued_ = false;
                refresh();
            },
            Qt::QueuedConnection);
    });
    // Has to precede refresh, which draws whichever bus selectedOutput_ names.
    syncOutputFromSelectedChain();
    refresh();
}

OutputSelectorButton* EffectsListPanel::selectorButton(OutputType output) const
{
    return output == OutputType::preview ? previewButton_ : programButton_;
}

void EffectsListPanel::selectOutput(OutputType output)
{
    // Set before the manager is written, because that write can come back through
    // followSelectedChain and refresh, which should already show the new bus. If the bus has no
    // chain, the manager's selection becomes null and selectedOutput_ still keeps the choice.
    selectedOutput_ = output;
    // Written also when it is already the selected chain: the manager then still announces it.
    effectManager_.selectedChain = chain(output);
    refresh();
}

void EffectsListPanel::clearCurrentEffects()
{
    if (selectedOutput_ == OutputType::program)
        previewProgramManager_.clearProgramEffects();
    else
        previewProgramManager_.clearPreviewEffects();
    refresh();
}

void EffectsListPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The selected chain decides the bus first. Only when nothing is selected does the panel put
    // forward the chain of its own bus, which may itself be null.
    syncOutputFromSelectedChain();
    if (!effectManager_.selectedChain.get())
        effectManager_.selectedChain = chain(selectedOutput_);
    refresh();
}

effects::SharedEffectChain EffectsListPanel::chain(OutputType output) const
{
    return output == OutputType::preview ? effectManager_.getPreviewEffectChain()
                                         : effectManager_.getProgramEffectChain();
}

std::optional<EffectsListPanel::OutputType> EffectsListPanel::output(
    const effects::SharedEffectChain& chain) const
{
    if (!chain)
        return std::nullopt;
    // Matches by id, so a different object carrying a bus chain's id still counts as that bus. A
    // chain that is on neither bus gives no output.
    for (OutputType candidate : allEffectOutputTypes) {
        if (const auto bus = this->chain(candidate); bus && bus->id() == chain->id())
            return candidate;
    }
    return std::nullopt;
}

void EffectsListPanel::syncOutputFromSelectedChain()
{
    // When the selected chain is on neither bus, the panel stays on the bus it was showing.
    if (const auto bus = output(effectManager_.selectedChain.get()))
        selectedOutput_ = *bus;
}

void EffectsListPanel::followSelectedChain()
{
    const auto& selected = effectManager_.selectedChain.get();
    const std::optional<QUuid> id = selected ? std::optional<QUuid>(selected->id()) : std::nullopt;
    // Only a different id, or a change to or from no selection, may move the selector. A repeated
    // notice for the same chain just refreshes, so the chosen bus stays.
    if (id != selectedChainID_) {
        selectedChainID_ = id;
        syncOutputFromSelectedChain();
    }
    refresh();
}

void EffectsListPanel::refresh()
{
    const auto preview = chain(OutputType::preview);
    const auto program = chain(OutputType::program);
    // Compares the chain objects, so subscriptions are renewed only when a bus has received
    // another chain. The old ones are dropped first; otherwise a chain that has left its bus would
    // go on causing refreshes.
    if (preview != countedPreview_ || program != countedProgram_) {
        chainSubscriptions_.clear();
        countedPreview_ = preview;
        countedProgram_ = program;
        // The counts and the clear button follow the chains' own notices too.
        for (const auto& counted : {preview, program}) {
            if (counted)
                chainSubscriptions_
                    += counted->effects.didChange.connect(this, [this](const auto&) { refresh(); });
        }
    }
    // A bus without a chain counts as 0, the same as one whose chain is empty.
    previewButton_->showCount(
        preview ? qsizetype(preview->effects->size()) : 0, selectedOutput_ == OutputType::preview);
    programButton_->showCount(
        program ? qsizetype(program->effects->size()) : 0, selectedOutput_ == OutputType::program);

    const auto current = chain(selectedOutput_);
    clear_->setEnabled(current && !current->effects->empty());
    emptyText_->setText(
        tr("Drag effects from the Effects tab onto the %1 monitor").arg(effectOutputName(selectedOutput_)));
    // This notice is for a bus with no chain at all. A chain without effects still gets its list,
    // which has an empty notice of its own.
    emptyNotice_->setVisible(!current);
    // A list is tied to one chain for life, so another chain needs another list. While the chain
    // stays the same the list is kept, and its rows with their expanded state.
    if (chainList_ && (!current || chainList_->chain() != current)) {
        chainList_->hide();
        // Deferred because refresh may be running on a notice set off by a control inside this
        // very list. Hiding it first frees its space at once.
        chainList_->deleteLater();
        chainList_ = nullptr;
    }
    // Also reached straight after the old list was dropped above, so a change of bus replaces the
    // list within one call.
    if (current && !chainList_) {
        chainList_ = new EffectsChainListView(current, selectedOutput_, colorSampler_);
        content_->addWidget(chainList_);
    }
}

} // namespace tessaroy::views
