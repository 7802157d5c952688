// The current score of every scored source as an Overview card: its source by name, a bar and the total
// rounded to a whole percentage, in the order given (the state keeps them best first). Shows the
// scores it was built with. Main thread only.
#pragma once

#include "Director/Model/ShotScore.h"

#include <QFrame>
#include <QList>

namespace tessaroy::views {

class DirectorSourceNames;

class ShotScoresView final : public QFrame {
    Q_OBJECT
public:
    // Totals are taken with `weights`, the weights in force.
    ShotScoresView(const QList<director::ShotScore>& scores, const director::ShotWeights& weights,
        const DirectorSourceNames& names, QWidget* parent = nullptr);
};

} // namespace tessaroy::views
