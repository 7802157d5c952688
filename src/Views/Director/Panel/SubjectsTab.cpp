/*
 * Turns the view model's subject list into cards and wires the buttons back to the view model.
 * refresh reads the state afresh, passes the subject ids to cards_ as row keys, and supplies
 * callbacks that make a card or update one. Clicks go only to the view model, so a changed choice
 * appears here once refresh is called again.
 */
#include "Views/Director/Panel/SubjectsTab.h"

#include "Director/AIEngineerViewModel.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Views/Director/DirectorSourceNames.h"
#include "Views/Director/Panel/PanelStyle.h"
#include "Views/Director/Panel/SubjectCard.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaroy::views {

// column_ is declared before cards_ in the class, so the layout already exists when cards_ is
// bound to it.
SubjectsTab::SubjectsTab(
    director::AIEngineerViewModel& viewModel, const DirectorSourceNames& names, QWidget* parent)
    : QWidget(parent)
    , viewModel_(viewModel)
    , names_(names)
    , column_(new QVBoxLayout(this))
    , cards_(*column_)
{
    using platform::FontRole;
    setObjectName(QStringLiteral("subjectsContent"));
    column_->setSpacing(12);
    column_->setContentsMargins(16, 16, 16, 16);

    // Made once and then only shown or hidden by refresh.
    empty_ = new QWidget;
    empty_->setObjectName(QStringLiteral("noSubjects"));
    auto* message = new QVBoxLayout(empty_);
    message->setSpacing(8);
    message->setContentsMargins(0, 40, 0, 40);
    QLabel* symbol = panel::symbol("person.crop.rectangle.badge.plus",
        platform::font(FontRole::largeTitle).pixelSize(), panel::secondaryColour());
    symbol->setAlignment(Qt::AlignCenter);
    message->addWidget(symbol);
    for (auto [content, role] : {std::pair {tr("No subjects detected"), FontRole::body},
             std::pair {tr("Subjects will appear here when detected in video feeds"), FontRole::caption}}) {
        QLabel* line = panel::text(content, role, panel::secondaryColour());
        line->setAlignment(Qt::AlignCenter);
        line->setWordWrap(true);
        message->addWidget(line);
    }
    column_->addWidget(empty_);

    autoSelect_ = new QPushButton(platform::SymbolIcon::icon("sparkles"), tr("Auto-Select Primary"));
    connect(autoSelect_, &QPushButton::clicked, this,
        [&viewModel = viewModel_] { viewModel.autoSelectPrimarySubject(); });
    column_->addWidget(autoSelect_, 0, Qt::AlignLeft);
    column_->addStretch();
    // Comes after the message and the button are in the layout, because refresh uses both.
    refresh();
}

void SubjectsTab::refresh()
{
    const director::AIEngineerState& state = viewModel_.state;
    const QList<director::Subject>& subjects = state.subjects;
    // With no primary chosen this optional is empty and compares unequal to every id, so no card
    // is marked.
    const std::optional<QUuid>& primary = state.primarySubjectID;
    QList<QUuid> ids;
    for (const director::Subject& subject : subjects)
        ids.append(subject.id);
    const auto make = [&](qsizetype index) {
        director::AIEngineerViewModel& viewModel = viewModel_;
        const director::Subject& subject = subjects[index];
        // The id is copied because the click callback outlives this call, while the subject
        // reference points into a list that may change. For the same reason the callback captures
        // the view model and not the locals around it.
        const QUuid id = subject.id;
        return new SubjectCard(subject, primary == id, names_.nameOf(subject.sourceID),
            [&viewModel, id] { viewModel.setPrimarySubject(id); });
    };
    const auto update = [&](SubjectCard& card, qsizetype index) {
        card.setValues(
            subjects[index], primary == subjects[index].id, names_.nameOf(subjects[index].sourceID));
    };
    cards_.show(ids, make, update);
    empty_->setVisible(subjects.isEmpty());
    autoSelect_->setEnabled(!subjects.isEmpty());
}

} // namespace tessaroy::views
