// The director's most recent switch decision as an Overview card: the source it left (when it knew
// one), an arrow and the source it chose, by their names, then the reason in words and the confidence
// truncated to a whole percentage. Shows the decision it was built with. Main thread only.
#pragma once

#include "Director/Model/DirectorDecision.h"

#include <QFrame>

namespace tessaroy::views {

class DirectorSourceNames;

class LastDecisionView final : public QFrame {
    Q_OBJECT
public:
    LastDecisionView(const director::DirectorDecision& decision, const DirectorSourceNames& names,
        QWidget* parent = nullptr);
};

} // namespace tessaroy::views
