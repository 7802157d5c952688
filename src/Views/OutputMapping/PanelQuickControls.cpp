/*
 * Three buttons pass their click straight to one manager call each, while the checkbox and the
 * word beside it both show one value, isEnabled. A click on the checkbox writes that value; its
 * didChange calls showEnabled(), which sets the checkbox, the word and its colour together, so a
 * change made elsewhere arrives by the same path.
 */
#include "Views/OutputMapping/PanelQuickControls.h"

#include "Platform/Ui/FontRole.h"
#include "Views/OutputMapping/PanelSectionParts.h"
#include "Views/Style/TahoeDesign.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaroy::views {

PanelQuickControls::PanelQuickControls(output::OutputMappingManager& mappingManager, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(panelSectionTitle(tr("Quick Controls")));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    fit_ = panelButton(tr("Fit to Screen"), QStringLiteral("panelFitToScreen"));
    center_ = panelButton(tr("Center"), QStringLiteral("panelCenter"));
    reset_ = panelButton(tr("Reset"), QStringLiteral("panelReset"));
    // The lambdas copy this pointer, so they refer to nothing that ends with the constructor.
    output::OutputMappingManager* manager = &mappingManager;
    connect(fit_, &QPushButton::clicked, this, [manager] { manager->fitToScreen(); });
    connect(center_, &QPushButton::clicked, this, [manager] { manager->centerOutput(); });
    connect(reset_, &QPushButton::clicked, this, [manager] { manager->resetMapping(); });
    for (QPushButton* button : {fit_, center_, reset_})
        buttons->addWidget(button);
    buttons->addStretch();
    column->addLayout(buttons);

    auto* row = new QHBoxLayout;
    enabled_ = new QCheckBox(tr("Enable Output Mapping"));
    enabled_->setObjectName(QStringLiteral("panelEnableOutputMapping"));
    enabled_->setAccessibleName(enabled_->text());
    connect(enabled_, &QCheckBox::toggled, this, [manager](bool on) { manager->isEnabled = on; });
    row->addWidget(enabled_);
    row->addStretch();
    state_ = new QLabel;
    state_->setObjectName(QStringLiteral("panelOutputMappingState"));
    QFont stateFont = platform::font(platform::FontRole::caption);
    stateFont.setWeight(QFont::Medium);
    state_->setFont(stateFont);
    row->addWidget(state_);
    column->addLayout(row);
    subscriptions_ += mappingManager.isEnabled.didChange.connect(this, [this](bool on) { showEnabled(on); });
    // The subscription reports changes only from here on, so the first state is set by hand.
    showEnabled(mappingManager.isEnabled);
}

void PanelQuickControls::showEnabled(bool on)
{
    // setChecked() emits toggled when the state changes, and that handler writes isEnabled;
    // without the blocker, showing a value would also set it in the manager again.
    const QSignalBlocker quiet(enabled_);
    enabled_->setChecked(on);
    setPanelText(state_, on ? tr("ON") : tr("OFF"));
    // The system colour is first adjusted against the label's palette, so the word stays legible
    // on a light or a dark window.
    state_->setStyleSheet(colorStyle(readableTextColor(
        on ? TahoeDesign::SystemColors::green : TahoeDesign::SystemColors::red, state_->palette())));
}

} // namespace tessaroy::views
