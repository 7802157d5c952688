/*
 * Edits a copy of one preset in a dialog and hands the result to the manager on Save. The
 * constructor fills the widgets from the given preset and keeps its mapping in preset_, which the
 * update button overwrites and showMapping() prints. Name, description and tags live in their
 * widgets until savePreset() writes them over a copy of preset_, so whatever the sheet has no
 * field for passes through unchanged.
 */
#include "Views/OutputMapping/PresetEditView.h"

#include "Views/OutputMapping/PresetFigures.h"
#include "Views/Shell/WindowGeometry.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

// Tab or a Unicode space separator such as U+00A0. Line breaks belong to neither group, so unlike
// QString::trimmed() this leaves them in a tag.
bool isTagBlank(QChar character)
{
    return character == u'\t' || character.category() == QChar::Separator_Space;
}

// Narrows the half-open range [start, end) from both sides: for " a b " it becomes [1, 4) and the
// result is "a b", the inner blank kept. With blanks alone, start reaches end and the result is
// empty.
QString trimmedOfBlanks(const QString& piece)
{
    qsizetype start = 0;
    qsizetype end = piece.size();
    while (start < end && isTagBlank(piece[start]))
        ++start;
    while (end > start && isTagBlank(piece[end - 1]))
        --end;
    return piece.mid(start, end - start);
}

} // namespace

// SkipEmptyParts drops ",," but a piece of blanks is empty only after trimming, hence the second
// test: "live, , stage" gives "live" and "stage".
QStringList PresetEditView::splitTags(const QString& text)
{
    QStringList tags;
    for (const QString& piece : text.split(u',', Qt::SkipEmptyParts))
        if (QString tag = trimmedOfBlanks(piece); !tag.isEmpty())
            tags.append(tag);
    return tags;
}

PresetEditView::PresetEditView(
    const output::OutputMappingPreset& preset, output::OutputMappingManager& mappingManager, QWidget* parent)
    : QDialog(parent)
    , preset_(preset)
    , mappingManager_(mappingManager)
{
    setObjectName(QStringLiteral("presetEditSheet"));
    setWindowTitle(tr("Edit Preset"));
    setAccessibleName(tr("Edit Preset"));
    setMinimumSize(400, 300);
    WindowGeometry::adopt(*this, QStringLiteral("presetEdit"), minimumSize());
    auto* column = new QVBoxLayout(this);

    auto* information = new QGroupBox(tr("Preset Information"));
    information->setAccessibleName(information->title());
    auto* form = new QFormLayout(information);
    name_ = new QLineEdit(preset.name);
    name_->setObjectName(QStringLiteral("presetNameField"));
    name_->setAccessibleName(tr("Name"));
    name_->setPlaceholderText(tr("Name"));
    form->addRow(tr("Name"), name_);
    // No description shows as an empty field, and savePreset() turns an empty field back into
    // none.
    description_ = new QPlainTextEdit(preset.description.value_or(QString()));
    description_->setObjectName(QStringLiteral("presetDescriptionField"));
    description_->setAccessibleName(tr("Description"));
    description_->setPlaceholderText(tr("Description"));
    // Three to six lines of the current font plus 12 pixels: a line spacing of 16 gives 60 to 108.
    const int line = description_->fontMetrics().lineSpacing();
    description_->setMinimumHeight(line * 3 + 12);
    description_->setMaximumHeight(line * 6 + 12);
    form->addRow(tr("Description"), description_);
    // splitTags() trims the blank after each comma again, so tags without commas or outer blanks
    // survive an untouched save.
    tags_ = new QLineEdit(preset.tags.join(QStringLiteral(", ")));
    tags_->setObjectName(QStringLiteral("presetTagsField"));
    tags_->setAccessibleName(tr("Tags (comma-separated)"));
    tags_->setPlaceholderText(tr("Tags (comma-separated)"));
    form->addRow(tr("Tags (comma-separated)"), tags_);
    column->addWidget(information);

    auto* settings = new QGroupBox(tr("Mapping Settings"));
    settings->setAccessibleName(settings->title());
    auto* rows = new QFormLayout(settings);
    // The order fixes the indexes by which showMapping() fills values_, so a row added or moved
    // here must be matched there.
    for (const QString& title : {tr("Position:"), tr("Size:"), tr("Scale:"), tr("Rotation:")}) {
        auto* value = new QLabel;
        value->setForegroundRole(QPalette::PlaceholderText);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        values_.append(value);
        rows->addRow(title, value);
    }
    column->addWidget(settings);

    updateFromCurrent_ = new QPushButton(tr("Update from Current Mapping"));
    updateFromCurrent_->setObjectName(QStringLiteral("presetUpdateFromCurrent"));
    updateFromCurrent_->setAccessibleName(updateFromCurrent_->text());
    connect(updateFromCurrent_, &QPushButton::clicked, this, [this] {
        // Changes the sheet's copy alone. The labels are not bound to it, so they must be printed
        // again.
        preset_.mapping = mappingManager_.currentMapping;
        showMapping();
    });
    column->addWidget(updateFromCurrent_);
    column->addStretch();

    auto* buttons = new QHBoxLayout;
    cancel_ = new QPushButton(tr("Cancel"));
    cancel_->setObjectName(QStringLiteral("presetEditCancel"));
    cancel_->setAccessibleName(cancel_->text());
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    save_ = new QPushButton(tr("Save"));
    save_->setObjectName(QStringLiteral("presetEditSave"));
    save_->setAccessibleName(save_->text());
    save_->setDefault(true);
    // Stored before the dialog finishes, so whoever listens for accepted() finds the edit already
    // handed over.
    connect(save_, &QPushButton::clicked, this, [this] {
        savePreset();
        accept();
    });
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) { save_->setEnabled(!text.isEmpty()); });
    // The name was set before textChanged was connected, so the first state is set by hand.
    save_->setEnabled(!name_->text().isEmpty());
    buttons->addWidget(cancel_);
    buttons->addStretch();
    buttons->addWidget(save_);
    column->addLayout(buttons);
    showMapping();
}

void PresetEditView::showMapping()
{
    const output::OutputMapping& mapping = preset_.mapping;
    values_[0]->setText(QStringLiteral("X: ") + presetPositionFigures(mapping, QStringLiteral(", Y: ")));
    values_[1]->setText(presetSizeFigures(mapping));
    values_[2]->setText(QString::asprintf("%.2f", mapping.scale) + QStringLiteral("x"));
    values_[3]->setText(presetRotationFigure(mapping));
    // An accessible name once set no longer follows the label's text, so it is renewed with each
    // print.
    for (QLabel* value : values_)
        value->setAccessibleName(value->text());
}

// Leaves the dialog open; closing is up to the Save button's handler.
void PresetEditView::savePreset()
{
    output::OutputMappingPreset edited = preset_;
    edited.name = name_->text();
    const QString description = description_->toPlainText();
    edited.description = description.isEmpty() ? std::nullopt : std::optional<QString>(description);
    edited.tags = splitTags(tags_->text());
    mappingManager_.storeEditedPreset(edited);
}

} // namespace tessaroy::views
