#include "Views/Director/Panel/ShotScoresView.h"

#include "Views/Director/DirectorPercent.h"
#include "Views/Director/DirectorSourceNames.h"
#include "Views/Director/Panel/PanelStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace tessaroy::views {

ShotScoresView::ShotScoresView(const QList<director::ShotScore>& scores, const director::ShotWeights& weights,
    const DirectorSourceNames& names, QWidget* parent)
    : QFrame(parent)
{
    QVBoxLayout* column = panel::titledCardColumn(*this, QStringLiteral("shotScoresView"), tr("Shot Scores"));
    for (const director::ShotScore& score : scores) {
        const float total = score.totalScore(weights);
        auto* row = new QHBoxLayout;
        const QString name = names.nameOf(score.sourceID);
        QLabel* source = panel::elidedText(name, platform::FontRole::body);
        source->setObjectName(QStringLiteral("scoreSource"));
        row->addWidget(source, 1);
        auto* bar = new QProgressBar;
        bar->setObjectName(QStringLiteral("scoreBar"));
        bar->setAccessibleName(name);
        bar->setRange(0, 1000);
        bar->setValue(progressSteps(total, 1000));
        bar->setTextVisible(false);
        bar->setFixedWidth(60);
        row->addWidget(bar);
        auto* percent = panel::text(roundedPercentText(total), platform::FontRole::caption);
        percent->setObjectName(QStringLiteral("scorePercent"));
        percent->setFixedWidth(40);
        percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(percent);
        column->addLayout(row);
    }
}

} // namespace tessaroy::views
