// The director panel's Subjects tab: a card per tracked subject of every source, in the state's
// order, the one named by the primary identifier marked; a message while there is none; and
// "Auto-Select Primary", disabled while the list is empty. A subject keeps its card from one refresh
// to the next, given new values in place, however the others come and go. Main thread only; the view model
// and the names outlive it.
#pragma once

#include "Views/Controls/KeyedRows.h"

#include <QList>
#include <QUuid>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace tessaroy::director {
class AIEngineerViewModel;
}

namespace tessaroy::views {

class DirectorSourceNames;
class SubjectCard;

class SubjectsTab final : public QWidget {
    Q_OBJECT
public:
    SubjectsTab(director::AIEngineerViewModel& viewModel, const DirectorSourceNames& names,
        QWidget* parent = nullptr);

    void refresh();
    const QList<SubjectCard*>& cards() const { return cards_.rows(); }
    QWidget* emptyMessage() const { return empty_; }
    QPushButton* autoSelectButton() const { return autoSelect_; }

private:
    director::AIEngineerViewModel& viewModel_;
    const DirectorSourceNames& names_;
    QVBoxLayout* column_;
    QWidget* empty_;
    QPushButton* autoSelect_;
    KeyedRows<QUuid, SubjectCard> cards_;
};

} // namespace tessaroy::views
