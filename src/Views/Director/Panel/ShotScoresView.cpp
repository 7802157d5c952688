/*
 * Builds one row per shot score and refills it by looking its widgets up again by object name.
 * setScores turns the scores into a list of source ids that serve as row keys, and hands rows_ two
 * callbacks, one that makes a row and one that refills an existing one. Both end in setScoreRow,
 * so new and kept rows are filled the same way.
 */
#include "Views/Director/Panel/ShotScoresView.h"

#include "Views/Controls/ElidedLabel.h"
#include "Views/Director/DirectorPercent.h"
#include "Views/Director/DirectorSourceNames.h"
#include "Views/Director/Panel/PanelStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

QWidget* scoreRow()
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    QLabel* source = panel::elidedText(QString(), platform::FontRole::body);
    source->setObjectName(QStringLiteral("scoreSource"));
    // Only the name stretches. The bar and the percentage have fixed widths, so they line up from
    // row to row.
    line->addWidget(source, 1);
    auto* bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("scoreBar"));
    bar->setRange(0, 1000);
    bar->setTextVisible(false);
    bar->setFixedWidth(60);
    line->addWidget(bar);
    auto* percent = panel::text(QString(), platform::FontRole::caption);
    percent->setObjectName(QStringLiteral("scorePercent"));
    percent->setFixedWidth(40);
    percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(percent);
    return row;
}

// The object names and types must match those given in scoreRow, because the results of findChild
// are used without a null check.
void setScoreRow(QWidget& row, const QString& name, float total)
{
    row.findChild<ElidedLabel*>(QStringLiteral("scoreSource"))->setFullText(name);
    auto* bar = row.findChild<QProgressBar*>(QStringLiteral("scoreBar"));
    bar->setAccessibleName(name);
    // The 1000 here must equal the top of the range set in scoreRow, or the bar fills to the wrong
    // length.
    bar->setValue(progressSteps(total, 1000));
    row.findChild<QLabel*>(QStringLiteral("scorePercent"))->setText(roundedPercentText(total));
}

} // namespace

ShotScoresView::ShotScoresView(const DirectorSourceNames& names, QWidget* parent)
    : QFrame(parent)
    , names_(names)
    , rows_(*panel::titledCardColumn(*this, QStringLiteral("shotScoresView"), tr("Shot Scores")), 1)
{
}

void ShotScoresView::setScores(const QList<director::ShotScore>& scores, const director::ShotWeights& weights)
{
    // Entry i of this list is the key of scores[i]; the callbacks below rely on that shared index.
    QList<QString> sources;
    for (const director::ShotScore& score : scores)
        sources.append(score.sourceID);
    const auto update = [&](QWidget& row, qsizetype index) {
        setScoreRow(row, names_.nameOf(scores[index].sourceID), scores[index].totalScore(weights));
    };
    rows_.show(
        sources,
        [&](qsizetype index) {
            QWidget* row = scoreRow();
            update(*row, index);
            return row;
        },
        update);
}

} // namespace tessaroy::views
