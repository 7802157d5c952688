/*
 * Builds the name prompt in its constructor and wires its two buttons: Cancel rejects, Save hands
 * the typed name to the manager and then accepts.
 */
#include "Views/OutputMapping/SavePresetDialog.h"

#include "Views/OutputMapping/PanelSectionParts.h"
#include "Views/Shell/WindowGeometry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaroy::views {

SavePresetDialog::SavePresetDialog(output::OutputMappingManager& mappingManager, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("saveCurrentMappingDialog"));
    setWindowTitle(tr("Save Current Mapping"));
    setAccessibleName(tr("Save Current Mapping"));
    // Closing deletes the dialog, so it has to be created with new, and pointers to it or its
    // fields are no longer valid afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(this);
    auto* message = new QLabel;
    setPanelText(message, tr("Enter a name for this output mapping preset."));
    column->addWidget(message);
    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("newPresetName"));
    name_->setPlaceholderText(tr("Preset Name"));
    name_->setAccessibleName(tr("Preset Name"));
    column->addWidget(name_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cancel_ = panelButton(tr("Cancel"), QStringLiteral("newPresetCancel"));
    save_ = panelButton(tr("Save"), QStringLiteral("newPresetSave"));
    // Makes Return in the name field press Save.
    save_->setDefault(true);
    buttons->addWidget(cancel_);
    buttons->addWidget(save_);
    column->addLayout(buttons);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // The class has no manager member, so the connection carries the address for use after the
    // constructor has returned.
    output::OutputMappingManager* manager = &mappingManager;
    connect(save_, &QPushButton::clicked, this, [this, manager] {
        // Blanks are a name like any other; only an empty one saves nothing.
        if (!name_->text().isEmpty())
            manager->saveCurrentAsPreset(name_->text(), std::nullopt);
        accept();
    });
    // Comes last because sizeHint counts just the widgets already in the layout.
    WindowGeometry::adopt(*this, QStringLiteral("savePreset"), sizeHint());
}

} // namespace tessaroy::views
