#include "Views/OutputMapping/PanelPresets.h"

#include "Views/OutputMapping/PanelSectionParts.h"
#include "Views/OutputMapping/PresetsFileNote.h"
#include "Views/OutputMapping/StoredPreset.h"

#include "Platform/Ui/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

QToolButton* presetsIconButton(const QString& text, const QString& tip, const QString& objectName)
{
    auto* button = new QToolButton;
    button->setObjectName(objectName);
    button->setText(text);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    return button;
}

} // namespace

PanelPresets::PanelPresets(output::OutputMappingManager& mappingManager, std::function<void()> saveCurrent,
    std::function<void()> managePresets, QWidget* parent)
    : QWidget(parent)
    , mappingManager_(mappingManager)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->addWidget(panelSectionTitle(tr("Presets")));
    header->addStretch();
    save_ = presetsIconButton(
        QStringLiteral("+"), tr("Save Current as Preset"), QStringLiteral("panelSavePreset"));
    manage_
        = presetsIconButton(QStringLiteral("⚙"), tr("Manage Presets"), QStringLiteral("panelManagePresets"));
    connect(save_, &QToolButton::clicked, this, [saveCurrent = std::move(saveCurrent)] { saveCurrent(); });
    connect(manage_, &QToolButton::clicked, this,
        [managePresets = std::move(managePresets)] { managePresets(); });
    header->addWidget(save_);
    header->addWidget(manage_);
    column->addLayout(header);

    menuButton_ = new QToolButton;
    menuButton_->setObjectName(QStringLiteral("panelPresetMenu"));
    menuButton_->setPopupMode(QToolButton::InstantPopup);
    menuButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    menuButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    menuButton_->setAutoRaise(true);
    menu_ = new QMenu(menuButton_);
    menu_->setObjectName(QStringLiteral("panelPresetMenuItems"));
    menuButton_->setMenu(menu_);
    column->addWidget(menuButton_);
    fileNote_ = new PresetsFileNote(mappingManager_);
    column->addWidget(fileNote_);

    subscriptions_
        += mappingManager_.presets.didChange.connect(this, [this](const auto&) { refreshSoon_.request(); });
    subscriptions_ += mappingManager_.unsavedPresets.didChange.connect(
        this, [this](const auto&) { refreshSoon_.request(); });
    subscriptions_ += mappingManager_.selectedPreset.didChange.connect(
        this, [this](const auto&) { refreshSoon_.request(); });
    refresh();
}

void PanelPresets::refresh()
{
    const std::optional<output::OutputMappingPreset>& selected = mappingManager_.selectedPreset.get();
    const QString label = selected ? selected->name : tr("Select Preset");
    menuButton_->setText(label + QStringLiteral("  ▾"));
    menuButton_->setAccessibleName(tr("Preset: %1").arg(label));
    menuButton_->setStyleSheet(selected ? QString() : QStringLiteral("color: palette(mid);"));
    menu_->clear();
    const QList<output::OutputMappingPreset>& presets = mappingManager_.presets.get();
    if (presets.isEmpty())
        menu_->addAction(tr("No Presets"))->setEnabled(false);
    for (const output::OutputMappingPreset& preset : presets) {
        QAction* entry = menu_->addAction(preset.name, this, [this, id = preset.id] {
            if (const auto preset = storedPreset(mappingManager_, id))
                mappingManager_.applyPreset(*preset);
        });
        if (mappingManager_.unsavedPresets->contains(preset.id)) {
            entry->setIcon(platform::SymbolIcon::icon(PresetsFileNote::unsavedSymbol()));
            entry->setToolTip(PresetsFileNote::unsavedToolTip());
        }
    }
}

} // namespace tessaroy::views
