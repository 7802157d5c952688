#include "Views/OutputMapping/PresetManagerView.h"

#include "Views/OutputMapping/PanelSectionParts.h"
#include "Views/OutputMapping/PresetEditView.h"
#include "Views/OutputMapping/PresetRowView.h"
#include "Views/OutputMapping/PresetsFileNote.h"
#include "Views/OutputMapping/StoredPreset.h"
#include "Views/Shell/WindowGeometry.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

QFrame* presetManagerDivider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QPushButton* presetManagerButton(const QString& text, const char* objectName)
{
    auto* button = new QPushButton(text);
    button->setObjectName(QLatin1String(objectName));
    button->setAccessibleName(text);
    return button;
}

} // namespace

PresetManagerView::PresetManagerView(
    output::OutputMappingManager& mappingManager, std::function<void()> requestPanel, QWidget* parent)
    : QDialog(parent)
    , mappingManager_(mappingManager)
    , requestPanel_(std::move(requestPanel))
{
    setObjectName(QStringLiteral("presetManagerSheet"));
    setWindowTitle(tr("Preset Manager"));
    setAccessibleName(tr("Preset Manager"));
    setMinimumSize(500, 400);
    WindowGeometry::adopt(*this, QStringLiteral("presetManager"), QSize(600, 560));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 12, 12, 12);
    auto* title = new QLabel(tr("Preset Manager"));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    header->addWidget(title);
    header->addStretch();
    done_ = presetManagerButton(tr("Done"), "presetManagerDone");
    done_->setDefault(true);
    connect(done_, &QPushButton::clicked, this, &QDialog::accept);
    header->addWidget(done_);
    column->addLayout(header);
    column->addWidget(presetManagerDivider());

    fileNote_ = new PresetsFileNote(mappingManager_);
    fileNote_->setContentsMargins(12, 6, 12, 6);
    column->addWidget(fileNote_);

    content_ = new QStackedWidget;
    emptyState_ = makeEmptyState();
    listArea_ = makeList();
    content_->addWidget(emptyState_);
    content_->addWidget(listArea_);
    column->addWidget(content_, 1);

    subscriptions_
        += mappingManager_.presets.didChange.connect(this, [this](const auto&) { rebuildSoon_.request(); });
    subscriptions_ += mappingManager_.selectedPreset.didChange.connect(
        this, [this](const auto&) { rebuildSoon_.request(); });
    subscriptions_ += mappingManager_.unsavedPresets.didChange.connect(
        this, [this](const auto&) { rebuildSoon_.request(); });
    rebuild();
}

QWidget* PresetManagerView::makeEmptyState()
{
    auto* area = new QWidget;
    auto* column = new QVBoxLayout(area);
    column->setSpacing(16);
    column->addStretch();
    auto* symbol = new QLabel(QStringLiteral("▭▭▭"));
    QFont symbolFont = symbol->font();
    symbolFont.setPointSize(48);
    symbol->setFont(symbolFont);
    symbol->setStyleSheet(QStringLiteral("color: palette(mid);"));
    auto* heading = new QLabel(tr("No Presets"));
    heading->setAccessibleName(heading->text());
    QFont headingFont = heading->font();
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    headingFont.setWeight(QFont::Medium);
    heading->setFont(headingFont);
    auto* hint = new QLabel(
        tr("Create your first output mapping preset by adjusting the settings and saving them."));
    hint->setAccessibleName(hint->text());
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignCenter);
    hint->setContentsMargins(40, 0, 40, 0);
    hint->setStyleSheet(colorStyle(secondaryTextColor(hint->palette())));
    create_ = presetManagerButton(tr("Close and Create Preset"), "presetManagerCreate");
    connect(create_, &QPushButton::clicked, this, [this] {
        accept();
        // The manager holds the request, so it runs although the sheet is gone.
        if (requestPanel_)
            QTimer::singleShot(500, &mappingManager_, requestPanel_);
    });
    for (QWidget* item : std::initializer_list<QWidget*> {symbol, heading, hint, create_})
        column->addWidget(item, 0, Qt::AlignHCenter);
    column->addStretch();
    return area;
}

QWidget* PresetManagerView::makeList()
{
    auto* area = new QWidget;
    auto* column = new QVBoxLayout(area);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    auto* toolbar = new QWidget;
    toolbar->setAutoFillBackground(true);
    toolbar->setBackgroundRole(QPalette::Base);
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(12, 8, 12, 8);
    count_ = new QLabel;
    count_->setObjectName(QStringLiteral("presetCount"));
    count_->setStyleSheet(colorStyle(secondaryTextColor(count_->palette())));
    row->addWidget(count_);
    row->addStretch();
    deselectAll_ = presetManagerButton(tr("Deselect All"), "presetDeselectAll");
    connect(deselectAll_, &QPushButton::clicked, this, [this] { setSelectedPresets({}); });
    row->addWidget(deselectAll_);
    deleteSelected_ = presetManagerButton(tr("Delete Selected"), "presetDeleteSelected");
    deleteSelected_->setIcon(QIcon::fromTheme(QStringLiteral("edit-delete")));
    deleteSelected_->setStyleSheet(QStringLiteral("color: #ff453a;"));
    connect(deleteSelected_, &QPushButton::clicked, this, [this] { deleteSelectedPresets(); });
    row->addWidget(deleteSelected_);
    column->addWidget(toolbar);
    column->addWidget(presetManagerDivider());
    auto* rows = new QWidget;
    rows->setObjectName(QStringLiteral("presetRows"));
    rowsColumn_ = new QVBoxLayout(rows);
    rowsColumn_->setContentsMargins(6, 6, 6, 6);
    rowsColumn_->setSpacing(2);
    rowsColumn_->addStretch();
    rows_.emplace(*rowsColumn_);
    list_ = new QScrollArea;
    list_->setObjectName(QStringLiteral("presetList"));
    list_->setAccessibleName(tr("Presets"));
    list_->setWidgetResizable(true);
    list_->setWidget(rows);
    column->addWidget(list_, 1);
    return area;
}

void PresetManagerView::rebuild()
{
    const QList<output::OutputMappingPreset>& presets = mappingManager_.presets.get();
    content_->setCurrentWidget(presets.isEmpty() ? emptyState_ : listArea_);
    count_->setText(QString::number(presets.size()) + tr(" presets"));
    count_->setAccessibleName(count_->text());
    const std::optional<output::OutputMappingPreset>& selected = mappingManager_.selectedPreset.get();
    QList<QUuid> ids;
    for (const output::OutputMappingPreset& preset : presets)
        ids.append(preset.id);
    const auto values = [&](PresetRowView& row, qsizetype index) {
        const QUuid& id = presets[index].id;
        row.setValues(
            presets[index], selected && selected->id == id, mappingManager_.unsavedPresets->contains(id));
    };
    rows_->show(
        ids,
        [&](qsizetype index) {
            PresetRowView* row = makeRow(presets[index]);
            values(*row, index);
            return row;
        },
        values);
    showSelection();
}

PresetRowView* PresetManagerView::makeRow(const output::OutputMappingPreset& preset)
{
    const QUuid id = preset.id;
    // Each action looks the preset up again: the row may outlive the value it was built from.
    const auto withPreset = [this, id](auto action) {
        return [this, id, action] {
            if (const auto stored = storedPreset(mappingManager_, id))
                action(*stored);
        };
    };
    PresetRowView::Actions actions {
        withPreset([this](const output::OutputMappingPreset& entry) { mappingManager_.applyPreset(entry); }),
        withPreset([this](const output::OutputMappingPreset& entry) { edit(entry); }),
        withPreset(
            [this](const output::OutputMappingPreset& entry) { mappingManager_.duplicatePreset(entry); }),
        withPreset([this](const output::OutputMappingPreset& entry) { askToDelete(entry); })};
    auto* row = new PresetRowView(preset, false, false, std::move(actions));
    connect(row, &PresetRowView::pressed, this,
        [this, id](Qt::KeyboardModifiers modifiers) { pressRow(id, modifiers); });
    return row;
}

void PresetManagerView::pressRow(const QUuid& id, Qt::KeyboardModifiers modifiers)
{
    const QList<output::OutputMappingPreset>& presets = mappingManager_.presets.get();
    const auto place = [&](const QUuid& wanted) {
        for (qsizetype index = 0; index < presets.size(); ++index)
            if (presets[index].id == wanted)
                return index;
        return qsizetype(-1);
    };
    const qsizetype pressed = place(id);
    const qsizetype from = anchor_ ? place(*anchor_) : -1;
    if (pressed < 0)
        return;
    // Ids no longer listed stay in the selection until it is emptied.
    const auto unselectListed = [&] {
        for (const output::OutputMappingPreset& preset : presets)
            selectedPresets_.remove(preset.id);
    };
    if (modifiers.testFlag(Qt::ShiftModifier) && from >= 0) {
        if (!modifiers.testFlag(Qt::ControlModifier))
            unselectListed();
        for (qsizetype index = std::min(from, pressed); index <= std::max(from, pressed); ++index)
            selectedPresets_.insert(presets[index].id);
    } else {
        if (modifiers.testFlag(Qt::ControlModifier)) {
            if (!selectedPresets_.remove(id))
                selectedPresets_.insert(id);
        } else {
            unselectListed();
            selectedPresets_.insert(id);
        }
        anchor_ = id;
    }
    showSelection();
}

void PresetManagerView::showSelection()
{
    const QList<output::OutputMappingPreset>& presets = mappingManager_.presets.get();
    const QList<PresetRowView*>& shown = rows_->rows();
    for (qsizetype index = 0; index < shown.size() && index < presets.size(); ++index)
        shown[index]->setListSelected(selectedPresets_.contains(presets[index].id));
    deselectAll_->setEnabled(!selectedPresets_.isEmpty());
    deleteSelected_->setVisible(!selectedPresets_.isEmpty());
}

void PresetManagerView::setSelectedPresets(const QSet<QUuid>& ids)
{
    selectedPresets_ = ids;
    rebuild();
}

bool PresetManagerView::showsEmptyState() const
{
    return content_->currentWidget() == emptyState_;
}

void PresetManagerView::askToDelete(const output::OutputMappingPreset& preset)
{
    auto* alert = new QMessageBox(QMessageBox::Warning, tr("Delete Preset"),
        tr("Are you sure you want to delete the preset '%1'? This action cannot be undone.").arg(preset.name),
        QMessageBox::NoButton, this);
    alert->setObjectName(QStringLiteral("deletePresetAlert"));
    alert->setAccessibleName(tr("Delete Preset"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* remove = alert->addButton(tr("Delete"), QMessageBox::DestructiveRole);
    remove->setAccessibleName(tr("Delete"));
    QPushButton* cancel = alert->addButton(tr("Cancel"), QMessageBox::RejectRole);
    cancel->setAccessibleName(tr("Cancel"));
    alert->setDefaultButton(cancel);
    connect(remove, &QPushButton::clicked, this, [this, id = preset.id] {
        if (const auto preset = storedPreset(mappingManager_, id))
            mappingManager_.deletePreset(*preset);
    });
    deleteAlert_ = alert;
    alert->open();
}

void PresetManagerView::edit(const output::OutputMappingPreset& preset)
{
    auto* sheet = new PresetEditView(preset, mappingManager_, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    editSheet_ = sheet;
    sheet->open();
}

void PresetManagerView::deleteSelectedPresets()
{
    QList<output::OutputMappingPreset> doomed;
    for (const output::OutputMappingPreset& preset : mappingManager_.presets.get())
        if (selectedPresets_.contains(preset.id))
            doomed.append(preset);
    for (const output::OutputMappingPreset& preset : doomed)
        mappingManager_.deletePreset(preset);
    setSelectedPresets({});
}

} // namespace tessaroy::views
