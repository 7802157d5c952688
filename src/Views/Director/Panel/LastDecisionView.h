// The director's most recent switch decision as an Overview card: the source it left (when it knew
// one), an arrow and the source it chose, by their names, then the reason in words and the confidence
// truncated to a whole percentage. Given each new decision in place. Main thread only; the names
// outlive it.
#pragma once

#include "Director/Model/DirectorDecision.h"

#include <QFrame>

class QLabel;

namespace tessaroy::views {

class DirectorSourceNames;
class ElidedLabel;

class LastDecisionView final : public QFrame {
    Q_OBJECT
public:
    explicit LastDecisionView(const DirectorSourceNames& names, QWidget* parent = nullptr);

    void setDecision(const director::DirectorDecision& decision);

private:
    const DirectorSourceNames& names_;
    ElidedLabel* from_;
    ElidedLabel* to_;
    QLabel* reason_;
    QLabel* confidence_;
};

} // namespace tessaroy::views
