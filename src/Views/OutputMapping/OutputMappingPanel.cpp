/*
 * Builds the full output mapping window in its constructor: a fixed header over a scroll area
 * whose sections stand in two columns, with the opening size worked out last from the finished
 * contents. The sections are handed the manager, and the presets section also gets two callbacks
 * that lead back to this panel's preset manager and save dialog. The show methods share one
 * pattern: raise what is already there, otherwise build it, remember it in a QPointer and open it
 * without blocking the caller.
 */
#include "Views/OutputMapping/OutputMappingPanel.h"

#include "Views/Controls/IconButton.h"

#include "Platform/Ui/FontRole.h"
#include "Views/OutputMapping/ExportImportView.h"
#include "Views/OutputMapping/PanelAdvanced.h"
#include "Views/OutputMapping/PanelPositionSize.h"
#include "Views/OutputMapping/PanelPresets.h"
#include "Views/OutputMapping/PanelQuickControls.h"
#include "Views/OutputMapping/PanelScaleRotation.h"
#include "Views/OutputMapping/PanelSectionParts.h"
#include "Views/OutputMapping/PresetManagerView.h"
#include "Views/OutputMapping/SavePresetDialog.h"
#include "Views/Shell/WindowGeometry.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

// Returned without a parent; the layout it is added to gives it one, and with that an owner.
QFrame* panelDivider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

OutputMappingPanel::OutputMappingPanel(
    output::OutputMappingManager& mappingManager, ControlSurfaces surfaces, QWidget* parent)
    : QWidget(parent)
    , mappingManager_(mappingManager)
{
    setObjectName(QStringLiteral("outputMappingPanel"));
    setWindowTitle(tr("Output Mapping"));
    setAccessibleName(tr("Output Mapping Panel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget;
    // The background role is painted only when auto fill is on, so both calls are needed for the
    // header to stand out.
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Base);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 12, 12, 12);
    headerRow->addWidget(panelSymbol("rectangle.on.rectangle", 18));
    auto* title = new QLabel(tr("Output Mapping"));
    title->setAccessibleName(title->text());
    QFont titleFont = platform::font(platform::FontRole::headline);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    headerRow->addWidget(title);
    headerRow->addStretch();
    exportImport_ = IconButton::make("square.and.arrow.up", tr("Export/Import Presets"), "panelExportImport");
    connect(exportImport_, &QToolButton::clicked, this, [this] { showExportImport(); });
    headerRow->addWidget(exportImport_);
    close_ = IconButton::make("xmark", tr("Close Panel"), "panelClose");
    // Closes the top-level window around the panel, so the button works both when the panel is
    // that window and when it sits inside another.
    connect(close_, &QToolButton::clicked, this, [this] { window()->close(); });
    headerRow->addWidget(close_);
    column->addWidget(header);
    QFrame* headerDivider = panelDivider();
    column->addWidget(headerDivider);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("panelScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* sections = new QWidget;
    auto* columns = new QHBoxLayout(sections);
    columns->setContentsMargins(12, 12, 12, 12);
    columns->setSpacing(24);
    quick_ = new PanelQuickControls(mappingManager_);
    positionSize_ = new PanelPositionSize(mappingManager_);
    scaleRotation_ = new PanelScaleRotation(mappingManager_);
    // The callbacks hold this without a guard: the section becomes a descendant of the panel
    // through the layouts and the scroll area, so it is destroyed with it.
    presets_ = new PanelPresets(mappingManager_, [this] { showNewPresetDialog(); }, [this] { showPresetManager(); });
    advanced_ = new PanelAdvanced(mappingManager_, surfaces);
    for (const QList<QWidget*>& ordered :
        {QList<QWidget*> {quick_, positionSize_, scaleRotation_}, QList<QWidget*> {presets_, advanced_}}) {
        auto* stack = new QVBoxLayout;
        stack->setSpacing(16);
        for (QWidget* section : ordered) {
            // The divider goes in front of each section but the first, so three sections get two
            // lines and none ends a column.
            if (section != ordered.first())
                stack->addWidget(panelDivider());
            stack->addWidget(section);
        }
        stack->addStretch();
        columns->addLayout(stack, 1);
    }
    scroll->setWidget(sections);
    column->addWidget(scroll, 1);
    // Large enough for every section without scrolling, where the screen allows.
    const int scrollBarWidth = scroll->verticalScrollBar()->sizeHint().width();
    // Runs after the sections are in place, since the size hints depend on them. With sections of
    // 700 by 600, a scroll bar of 14, a header of 50 and a divider of 3, the size passed is 714 by
    // 653.
    WindowGeometry::adopt(*this, QStringLiteral("outputMappingPanel"),
        QSize(sections->sizeHint().width() + scrollBarWidth,
            header->sizeHint().height() + headerDivider->sizeHint().height()
                + sections->sizeHint().height()));
}

void OutputMappingPanel::showPresetManager()
{
    if (presetManager_)
        return presetManager_->raise();
    // "Close and Create Preset" comes back to this panel and its save dialog.
    QPointer<OutputMappingPanel> panel = this;
    // The callback goes through the QPointer instead of this, so a call made once the panel is
    // gone does nothing.
    auto* sheet = new PresetManagerView(mappingManager_, [panel] {
        if (panel) {
            panel->window()->raise();
            panel->window()->activateWindow();
        }
    }, this);
    // Deletion on close is what empties the QPointer, so the next request builds a new sheet
    // instead of raising a closed one.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    presetManager_ = sheet;
    sheet->open();
}

void OutputMappingPanel::showExportImport()
{
    if (exportImportSheet_)
        return exportImportSheet_->raise();
    auto* sheet = new ExportImportView(mappingManager_, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    exportImportSheet_ = sheet;
    sheet->open();
}

void OutputMappingPanel::showNewPresetDialog()
{
    if (newPresetDialog_)
        return newPresetDialog_->raise();
    auto* dialog = new SavePresetDialog(mappingManager_, this);
    newPresetDialog_ = dialog;
    // Remembered separately because newPresetDialog_ is held as a plain QDialog, which has no
    // access to the name field.
    newPresetName_ = dialog->nameField();
    dialog->open();
}

} // namespace tessaroy::views
