// The "Effects" section of the inspector: the effects on one bus at a time. A header with "Applied
// Effects", a button that clears the bus shown and a Preview/Program selector with each bus's effect
// count; under it the bus chain as a list, or a notice to drag effects onto that bus's monitor. The
// selector and the effect manager's `selectedChain` follow each other: choosing a bus selects its chain,
// and whenever a bus chain becomes the selected one elsewhere (an effect dropped on a monitor, a bus
// cleared) the panel shows that bus. Chains are asked of the manager afresh, never kept. Main thread
// only.
#pragma once

#include "Views/Effects/EffectOutputType.h"

#include "Effects/EffectManager.h"
#include "Platform/Observe/SubscriptionBag.h"
#include "Platform/Ui/ScreenColorSampler.h"
#include "Production/PreviewProgramManager.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace tessaroy::views {

class EffectsChainListView;
class OutputSelectorButton;

class EffectsListPanel final : public QWidget {
    Q_OBJECT
public:
    using OutputType = EffectOutputType;

    EffectsListPanel(effects::EffectManager& effectManager,
        production::PreviewProgramManager& previewProgramManager, QWidget* parent = nullptr);
    EffectsListPanel(effects::EffectManager& effectManager,
        production::PreviewProgramManager& previewProgramManager, platform::ScreenColorSampler& colorSampler,
        QWidget* parent = nullptr);

    OutputType selectedOutput() const { return selectedOutput_; }
    void selectOutput(OutputType output);
    void clearCurrentEffects();

    OutputSelectorButton* selectorButton(OutputType output) const;
    QToolButton* clearButton() const { return clear_; }
    EffectsChainListView* chainList() const { return chainList_; }
    QWidget* emptyNotice() const { return emptyNotice_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    effects::SharedEffectChain chain(OutputType output) const;
    std::optional<OutputType> output(const effects::SharedEffectChain& chain) const;
    void syncOutputFromSelectedChain();
    void followSelectedChain();
    void refresh();

    effects::EffectManager& effectManager_;
    production::PreviewProgramManager& previewProgramManager_;
    platform::ScreenColorSampler& colorSampler_;
    OutputType selectedOutput_ = OutputType::preview;
    std::optional<QUuid> selectedChainID_;
    QToolButton* clear_;
    OutputSelectorButton* previewButton_;
    OutputSelectorButton* programButton_;
    QVBoxLayout* content_;
    QPointer<EffectsChainListView> chainList_;
    QWidget* emptyNotice_;
    QLabel* emptyText_;
    // The two chains whose counts the selector shows, and their subscriptions.
    effects::SharedEffectChain countedPreview_;
    effects::SharedEffectChain countedProgram_;
    platform::SubscriptionBag chainSubscriptions_;
    platform::SubscriptionBag subscriptions_;
    bool refreshQueued_ = false;
};

} // namespace tessaroy::views
