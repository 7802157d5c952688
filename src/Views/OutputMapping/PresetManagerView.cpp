/*
 * Presents the stored presets in a dialog that switches between an empty page and a list with a
 * toolbar. Commands from the rows and toolbar go to the manager, and its change notifications ask
 * rebuildSoon_ for a rebuild, so the handlers here do not touch the rows themselves. rebuild()
 * picks the page, writes the count and refreshes the list. The selection is kept by the list, and
 * showSelection() derives the toolbar buttons from it.
 */
#include "Views/OutputMapping/PresetManagerView.h"

#include "Views/OutputMapping/PanelSectionParts.h"
#include "Views/OutputMapping/PresetEditView.h"
#include "Views/OutputMapping/PresetsFileNote.h"
#include "Views/OutputMapping/StoredPreset.h"
#include "Views/Shell/WindowGeometry.h"
#include "Views/Style/TahoeDesign.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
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

// The text doubles as the accessible name. The object name is read as Latin-1, so it should stay
// plain ASCII.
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
    QFont titleFont = platform::font(platform::FontRole::title2);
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
    // Both pages are built before the first rebuild(), which uses their widgets without a null
    // check.
    emptyState_ = makeEmptyState();
    listArea_ = makeList();
    content_->addWidget(emptyState_);
    content_->addWidget(listArea_);
    column->addWidget(content_, 1);

    // These four values are what rebuild() and the list's rows read from the manager. A row that
    // comes to depend on another value needs a connection here too, or it goes stale.
    subscriptions_
        += mappingManager_.presets.didChange.connect(this, [this](const auto&) { rebuildSoon_.request(); });
    subscriptions_ += mappingManager_.selectedPreset.didChange.connect(
        this, [this](const auto&) { rebuildSoon_.request(); });
    subscriptions_ += mappingManager_.unsavedPresets.didChange.connect(
        this, [this](const auto&) { rebuildSoon_.request(); });
    subscriptions_ += mappingManager_.presetsLoaded.didChange.connect(
        this, [this](const auto&) { rebuildSoon_.request(); });
    // The first fill does not wait for a change to be reported.
    rebuild();
}

QWidget* PresetManagerView::makeEmptyState()
{
    auto* area = new QWidget;
    auto* column = new QVBoxLayout(area);
    column->setSpacing(16);
    column->addStretch();
    auto* symbol = new QLabel;
    symbol->setObjectName(QStringLiteral("presetManagerEmptySymbol"));
    symbol->setProperty("symbolName", QStringLiteral("rectangle.3.group"));
    symbol->setPixmap(platform::SymbolIcon::tinted("rectangle.3.group", QSize(48, 48),
        secondaryTextColor(symbol->palette()), symbol->devicePixelRatioF()));
    auto* heading = new QLabel(tr("No Presets"));
    heading->setAccessibleName(heading->text());
    QFont headingFont = platform::font(platform::FontRole::title2);
    headingFont.setWeight(QFont::Medium);
    heading->setFont(headingFont);
    auto* hint = new QLabel(
        tr("Create your first output mapping preset by adjusting the settings and saving them."));
    hint->setAccessibleName(hint->text());
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignCenter);
    hint->setContentsMargins(40, 0, 40, 0);
    hint->setFont(platform::font(platform::FontRole::body));
    hint->setStyleSheet(colorStyle(secondaryTextColor(hint->palette())));
    create_ = presetManagerButton(tr("Close and Create Preset"), "presetManagerCreate");
    // Closes the sheet first and asks for the panel half a second later. The timer takes its own
    // copy of requestPanel_, so the call does not read this dialog's member; with no function
    // given, the button just closes.
    connect(create_, &QPushButton::clicked, this, [this] {
        accept();
        // The manager holds the request, so it runs although the sheet is gone.
        if (requestPanel_)
            QTimer::singleShot(500, &mappingManager_, requestPanel_);
    });
    // The element type is spelled out because labels and a button have different pointer types,
    // from which a braced list cannot be deduced.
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
    // A plain child widget does not paint its background role unless auto-fill is on.
    toolbar->setAutoFillBackground(true);
    toolbar->setBackgroundRole(QPalette::Base);
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(12, 8, 12, 8);
    count_ = new QLabel;
    count_->setObjectName(QStringLiteral("presetCount"));
    count_->setFont(platform::font(platform::FontRole::caption));
    count_->setStyleSheet(colorStyle(secondaryTextColor(count_->palette())));
    row->addWidget(count_);
    row->addStretch();
    deselectAll_ = presetManagerButton(tr("Deselect All"), "presetDeselectAll");
    // Goes through the selection setter, so the list redraws its marks and the toolbar follows.
    connect(deselectAll_, &QPushButton::clicked, this, [this] { setSelectedPresets({}); });
    row->addWidget(deselectAll_);
    deleteSelected_ = presetManagerButton(tr("Delete Selected"), "presetDeleteSelected");
    const QColor red = TahoeDesign::SystemColors::red;
    deleteSelected_->setIcon(
        QIcon(platform::SymbolIcon::tinted("trash", deleteSelected_->iconSize(), red, devicePixelRatioF())));
    deleteSelected_->setStyleSheet(colorStyle(red));
    connect(deleteSelected_, &QPushButton::clicked, this, [this] { deleteSelectedPresets(); });
    row->addWidget(deleteSelected_);
    column->addWidget(toolbar);
    column->addWidget(presetManagerDivider());
    using Preset = output::OutputMappingPreset;
    // The four functions are matched to Actions by position: apply, edit, duplicate, delete. They
    // share one type, so swapping two would still compile. Deleting from a row asks first, while
    // applying and duplicating act at once.
    list_ = new PresetListView(mappingManager_,
        {[this](const Preset& preset) { mappingManager_.applyPreset(preset); },
            [this](const Preset& preset) { edit(preset); },
            [this](const Preset& preset) { mappingManager_.duplicatePreset(preset); },
            [this](const Preset& preset) { askToDelete(preset); }});
    // Connected after the list's constructor has run its own refresh; that emits no
    // selectionChanged(), so nothing is missed.
    connect(list_, &PresetListView::selectionChanged, this, [this] { showSelection(); });
    column->addWidget(list_, 1);
    return area;
}

// Reads the manager afresh, so it can run any number of times and for whichever value changed.
void PresetManagerView::rebuild()
{
    const QList<output::OutputMappingPreset>& presets = mappingManager_.presets.get();
    // No claim of an empty list, nor of a count, before the presets file has been read.
    const bool loaded = mappingManager_.presetsLoaded;
    // Until the file is loaded the list page stays in front, with the loading text in place of a
    // count.
    content_->setCurrentWidget(loaded && presets.isEmpty() ? emptyState_ : listArea_);
    count_->setText(loaded ? QString::number(presets.size()) + tr(" presets") : tr("Loading presets…"));
    count_->setAccessibleName(count_->text());
    list_->refresh();
    // refresh() emits no selectionChanged(), so the buttons are brought up to date here.
    showSelection();
}

// Deselect All stays in place and is greyed out, while Delete Selected disappears. Selected ids
// that are no longer listed still count.
void PresetManagerView::showSelection()
{
    const bool any = !list_->selectedPresets().isEmpty();
    deselectAll_->setEnabled(any);
    deleteSelected_->setVisible(any);
}

// False while the presets are loading, even if the list is empty so far.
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
    // The alert frees itself once closed, whichever button was pressed.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* remove = alert->addButton(tr("Delete"), QMessageBox::DestructiveRole);
    remove->setAccessibleName(tr("Delete"));
    QPushButton* cancel = alert->addButton(tr("Cancel"), QMessageBox::RejectRole);
    cancel->setAccessibleName(tr("Cancel"));
    // Return presses Cancel unless the operator moves to Delete, so a stray key removes nothing.
    alert->setDefaultButton(cancel);
    // Keeps the id, not the preset: the alert stays open after this method returns, and by then
    // the reference may be dead or the preset changed. It is looked up again on the click, and if
    // it is gone nothing is deleted.
    connect(remove, &QPushButton::clicked, this, [this, id = preset.id] {
        if (const auto preset = storedPreset(mappingManager_, id))
            mappingManager_.deletePreset(*preset);
    });
    deleteAlert_ = alert;
    // open() returns at once, so the answer arrives through the handler above and not as a result
    // here.
    alert->open();
}

// The sheet copies the preset, so the reference need only last for this call. Like the alert, it
// returns to the event loop at once and the sheet frees itself on closing.
void PresetManagerView::edit(const output::OutputMappingPreset& preset)
{
    auto* sheet = new PresetEditView(preset, mappingManager_, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    editSheet_ = sheet;
    sheet->open();
}

// The manager gets the selection before it is cleared; the other way round there would be nothing
// left to delete. Clearing is needed because the list keeps ids whose presets are gone, which
// would leave Delete Selected in view.
void PresetManagerView::deleteSelectedPresets()
{
    mappingManager_.deletePresets(list_->selectedPresets());
    setSelectedPresets({});
}

} // namespace tessaroy::views
