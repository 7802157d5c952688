// The current score of every scored source as an Overview card: its source by name, a bar and the total
// rounded to a whole percentage, in the order given (the state keeps them best first). A source keeps
// its row from one set of scores to the next, given its new values in place. Main thread only; the
// names outlive it.
#pragma once

#include "Director/Model/ShotScore.h"
#include "Views/Controls/KeyedRows.h"

#include <QFrame>
#include <QList>

namespace tessaroy::views {

class DirectorSourceNames;

class ShotScoresView final : public QFrame {
    Q_OBJECT
public:
    explicit ShotScoresView(const DirectorSourceNames& names, QWidget* parent = nullptr);

    // Totals are taken with `weights`, the weights in force.
    void setScores(const QList<director::ShotScore>& scores, const director::ShotWeights& weights);

private:
    const DirectorSourceNames& names_;
    KeyedRows<QString, QWidget> rows_;
};

} // namespace tessaroy::views
