/*
 * Shows the end of the history in rows keyed by place rather than by decision. When a new decision
 * arrives the rows stay where they are and each is rewritten with the decision that now falls on
 * its place. The labels in a row are found again by the object names decisionRow gives them, so
 * both sides must use the same names.
 */
#include "Views/Director/Panel/RecentDecisionsView.h"

#include "Views/Controls/ElidedLabel.h"
#include "Views/Director/DecisionReasonText.h"
#include "Views/Director/DirectorSourceNames.h"
#include "Views/Director/Panel/PanelStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

// Makes an empty row. The destination alone has a stretch factor, so it takes the spare room and
// pushes the reason and the time to the far end.
QWidget* decisionRow()
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    QLabel* destination = panel::elidedText(QString(), platform::FontRole::caption);
    destination->setObjectName(QStringLiteral("recentDestination"));
    line->addWidget(destination, 1);
    for (const char* name : {"recentReason", "recentTime"}) {
        QLabel* detail = panel::text(QString(), platform::FontRole::caption2, panel::secondaryColour());
        detail->setObjectName(QLatin1String(name));
        line->addWidget(detail);
    }
    return row;
}

} // namespace

RecentDecisionsView::RecentDecisionsView(const DirectorSourceNames& names, QWidget* parent)
    : QFrame(parent)
    , names_(names)
    , rows_(*panel::titledCardColumn(*this, QStringLiteral("recentDecisionsView"), tr("Recent Decisions")), 1)
{
}

void RecentDecisionsView::setDecisions(const QList<director::DirectorDecision>& decisions)
{
    // A shorter history gives fewer places, and an empty one gives none.
    const qsizetype shown = std::min(shownCount, decisions.size());
    QList<qsizetype> places;
    for (qsizetype place = 0; place < shown; ++place)
        places.append(place);
    const auto update = [&](QWidget& row, qsizetype place) {
        // Counts back from the end, as the list is oldest first. With 7 decisions, place 0 reads
        // index 6 and place 4 reads index 2; with 3, place 2 reads index 0.
        const director::DirectorDecision& decision = decisions[decisions.size() - 1 - place];
        row.findChild<ElidedLabel*>(QStringLiteral("recentDestination"))
            ->setFullText(names_.nameOf(decision.toSourceID));
        row.findChild<QLabel*>(QStringLiteral("recentReason"))->setText(decisionReasonText(decision.reason));
        // The timestamp is turned into local time before its date is dropped, then written in the
        // default locale's short form.
        row.findChild<QLabel*>(QStringLiteral("recentTime"))
            ->setText(QLocale().toString(decision.timestamp.toLocalTime().time(), QLocale::ShortFormat));
    };
    rows_.show(
        places,
        [&](qsizetype place) {
            // A new row has empty labels, so it is filled here by the same function that updates
            // the kept ones.
            QWidget* row = decisionRow();
            update(*row, place);
            return row;
        },
        update);
}

} // namespace tessaroy::views
