/*
 * Lays a modal form over a NewProjectSheetModel and keeps the two in step. Edits in the widgets
 * are written to the model's published values, and changes of title, policy, folder, progress or
 * error come back through showState, which refreshes the form from the model alone. The template
 * bypasses this loop: the picker writes it straight to the caller's value. Creation runs
 * asynchronously in the model, which ends a successful one by emitting dismissRequested, and that
 * closes the sheet.
 */
#include "Views/NewProject/NewProjectSheet.h"

#include "Views/Hub/HubLabel.h"
#include "Views/NewProject/TemplatePickerView.h"
#include "Views/Shell/WindowGeometry.h"
#include "Views/Style/TahoeDesign.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tessaroy::views {

// The model is held by shared_ptr because a running creation keeps its own reference: closing the
// sheet drops only this one.
NewProjectSheet::NewProjectSheet(platform::Published<QString>& title,
    platform::Published<project::ProjectTemplate>& selectedTemplate,
    project::ProjectCoordinator& projectCoordinator, NewProjectSheetModel::ProjectCreated onProjectCreated,
    QWidget* parent)
    : QDialog(parent)
    , m_model(std::make_shared<NewProjectSheetModel>(
          title, selectedTemplate, projectCoordinator, std::move(onProjectCreated)))
{
    setObjectName(QStringLiteral("newProjectSheet"));
    setWindowTitle(tr("Create New Project"));
    setModal(true);
    setFixedSize(600, 500);
    WindowGeometry::adopt(*this, QStringLiteral("newProject"), size());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(24);

    auto* header = new QVBoxLayout;
    header->setSpacing(8);
    header->addWidget(HubLabel::make(tr("Create New Project"), platform::FontRole::title,
                          HubLabel::Colour::primary, QFont::DemiBold),
        0, Qt::AlignHCenter);
    header->addWidget(HubLabel::make(tr("Choose a template and configure your project settings"),
                          platform::FontRole::subheadline, HubLabel::Colour::secondary),
        0, Qt::AlignHCenter);
    column->addLayout(header);

    auto* settings = new QGroupBox(tr("Project Settings"));
    auto* form = new QFormLayout(settings);
    m_titleField = new QLineEdit(title);
    m_titleField->setObjectName(QStringLiteral("projectTitleField"));
    m_titleField->setAccessibleName(tr("Project Title"));
    form->addRow(tr("Project Title"), m_titleField);
    m_mediaPolicy = new QComboBox;
    m_mediaPolicy->setObjectName(QStringLiteral("mediaPolicyPicker"));
    m_mediaPolicy->setAccessibleName(tr("Media Policy"));
    // Each item carries its policy as an int, so reading and selecting go by value and the order
    // of the rows is free to change.
    for (const auto policy :
        {project::ProjectManifest::MediaPolicy::copy, project::ProjectManifest::MediaPolicy::link})
        m_mediaPolicy->addItem(project::displayName(policy), static_cast<int>(policy));
    form->addRow(tr("Media Policy"), m_mediaPolicy);
    auto* locationRow = new QHBoxLayout;
    locationRow->addWidget(HubLabel::make(tr("Save Location:"), platform::FontRole::body));
    locationRow->addStretch();
    m_location = HubLabel::make({}, platform::FontRole::body, HubLabel::Colour::secondary);
    m_location->setObjectName(QStringLiteral("saveLocationLabel"));
    locationRow->addWidget(m_location);
    auto* browse = new QPushButton(tr("Browse..."));
    browse->setObjectName(QStringLiteral("browseLocationButton"));
    // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
    // take the Return key. With this off here and on Cancel, Return goes to the default button,
    // Create Project.
    browse->setAutoDefault(false);
    locationRow->addWidget(browse);
    form->addRow(locationRow);
    column->addWidget(settings);

    auto* templates = new QGroupBox(tr("Template"));
    auto* templatesColumn = new QVBoxLayout(templates);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(new TemplatePickerView(selectedTemplate));
    templatesColumn->addWidget(scroll);
    column->addWidget(templates, 1);

    m_error = HubLabel::make({}, platform::FontRole::caption);
    m_error->setObjectName(QStringLiteral("newProjectError"));
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(TahoeDesign::SystemColors::red.name()));
    m_error->setWordWrap(true);
    column->addWidget(m_error);

    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(tr("Cancel"));
    cancel->setObjectName(QStringLiteral("cancelNewProjectButton"));
    cancel->setAutoDefault(false);
    buttons->addWidget(cancel);
    buttons->addStretch();
    m_create = new QPushButton(tr("Create Project"));
    m_create->setObjectName(QStringLiteral("createProjectButton"));
    m_create->setDefault(true);
    buttons->addWidget(m_create);
    column->addLayout(buttons);

    // textEdited reports typing only, not setText, so the refresh in showState does not write back
    // into the model.
    connect(
        m_titleField, &QLineEdit::textEdited, this, [this](const QString& text) { m_model->title = text; });
    // activated likewise fires for the user's choice and not for the setCurrentIndex in showState.
    connect(m_mediaPolicy, &QComboBox::activated, this, [this](int index) {
        m_model->mediaPolicy
            = static_cast<project::ProjectManifest::MediaPolicy>(m_mediaPolicy->itemData(index).toInt());
    });
    connect(browse, &QPushButton::clicked, this, &NewProjectSheet::showDirectoryPicker);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_create, &QPushButton::clicked, this, [this] { m_model->createProject(); });
    // One handler serves values of different types: it ignores the new value and reads everything
    // from the model again.
    const auto show = [this](const auto&) { showState(); };
    m_subscriptions += m_model->mediaPolicy.didChange.connect(this, show);
    m_subscriptions += m_model->selectedDirectory.didChange.connect(this, show);
    m_subscriptions += m_model->isCreating.didChange.connect(this, show);
    m_subscriptions += m_model->errorMessage.didChange.connect(this, show);
    m_subscriptions += m_model->title.didChange.connect(this, show);
    // Success leaves isCreating set, so the create button stays disabled until the sheet has
    // closed.
    m_subscriptions += m_model->dismissRequested.connect(this, [this] { accept(); });
    showState();
}

void NewProjectSheet::showEvent(QShowEvent* event)
{
    // Done at show time rather than in the constructor; a folder that is already chosen is kept.
    m_model->useDefaultFolder();
    QDialog::showEvent(event);
}

void NewProjectSheet::showDirectoryPicker()
{
    auto* panel = new QFileDialog(this, tr("Choose Project Location"));
    panel->setObjectName(QStringLiteral("chooseProjectLocationDialog"));
    // open() returns at once, so the panel cannot be a local object; it deletes itself on closing,
    // and each browse makes a new one.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setOption(QFileDialog::ShowDirsOnly);
    panel->setFileMode(QFileDialog::Directory);
    connect(panel, &QFileDialog::fileSelected, this, [this](const QString& folder) {
        // Without a usable choice the earlier folder stays.
        if (!folder.isEmpty())
            m_model->selectedDirectory = folder;
    });
    panel->open();
}

void NewProjectSheet::showState()
{
    // setText moves the cursor to the end, so equal text is left alone. Typing "b" between "a" and
    // "c" sets the title to "abc" and leads back here; the field already reads "abc" and the
    // cursor keeps its place.
    if (m_titleField->text() != m_model->title.get())
        m_titleField->setText(m_model->title);
    m_mediaPolicy->setCurrentIndex(m_mediaPolicy->findData(static_cast<int>(m_model->mediaPolicy.get())));
    m_location->setText(m_model->locationText());
    // Without an error the label is emptied and hidden, so it takes no room in the column.
    m_error->setText(m_model->errorMessage.get().value_or(QString()));
    m_error->setVisible(m_model->errorMessage.get().has_value());
    // Clearing the title, losing the folder or starting a creation disables the button; a failed
    // creation resets isCreating, which enables it again for another try.
    m_create->setEnabled(m_model->canCreate());
}

} // namespace tessaroy::views
