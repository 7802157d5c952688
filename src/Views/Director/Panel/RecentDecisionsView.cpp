#include "Views/Director/Panel/RecentDecisionsView.h"

#include "Views/Director/DecisionReasonText.h"
#include "Views/Director/DirectorSourceNames.h"
#include "Views/Director/Panel/PanelStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace tessaroy::views {

RecentDecisionsView::RecentDecisionsView(
    const QList<director::DirectorDecision>& decisions, const DirectorSourceNames& names, QWidget* parent)
    : QFrame(parent)
{
    QVBoxLayout* column
        = panel::titledCardColumn(*this, QStringLiteral("recentDecisionsView"), tr("Recent Decisions"));
    const qsizetype first = std::max<qsizetype>(0, decisions.size() - shownCount);
    for (qsizetype index = decisions.size() - 1; index >= first; --index) {
        const director::DirectorDecision& decision = decisions[index];
        auto* row = new QHBoxLayout;
        QLabel* destination
            = panel::elidedText(names.nameOf(decision.toSourceID), platform::FontRole::caption);
        destination->setObjectName(QStringLiteral("recentDestination"));
        row->addWidget(destination, 1);
        row->addWidget(panel::text(
            decisionReasonText(decision.reason), platform::FontRole::caption2, panel::secondaryColour()));
        row->addWidget(
            panel::text(QLocale().toString(decision.timestamp.toLocalTime().time(), QLocale::ShortFormat),
                platform::FontRole::caption2, panel::secondaryColour()));
        column->addLayout(row);
    }
}

} // namespace tessaroy::views
