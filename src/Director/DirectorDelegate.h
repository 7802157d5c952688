// What the director tells its owner, awaited in its cycle: every cycle's scores (with the weights
// their totals are read with) and every decision it executes. A decision counts only once the
// owner answers that the switcher took it.
#pragma once

#include "Director/Model/DirectorDecision.h"
#include "Director/Model/ShotScore.h"
#include "Platform/Runtime/Task.h"

#include <QList>

namespace tessaroy::director {

class DirectorDelegate {
public:
    virtual ~DirectorDelegate();

    // True when the decision's source went on program.
    virtual QCoro::Task<bool> didDecideSwitch(DirectorDecision decision) = 0;
    virtual QCoro::Task<> didUpdateScores(QList<ShotScore> scores, ShotWeights weights) = 0;
};

} // namespace tessaroy::director
