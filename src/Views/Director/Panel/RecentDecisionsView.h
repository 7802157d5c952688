// The five newest switch decisions as an Overview card, newest first: where each switched to, why, in
// words, and at what time of day. Shows the history it was built with. Main thread only.
#pragma once

#include "Director/Model/DirectorDecision.h"

#include <QFrame>
#include <QList>

namespace tessaroy::views {

class DirectorSourceNames;

class RecentDecisionsView final : public QFrame {
    Q_OBJECT
public:
    static constexpr qsizetype shownCount = 5;

    // `decisions` oldest first.
    RecentDecisionsView(const QList<director::DirectorDecision>& decisions, const DirectorSourceNames& names,
        QWidget* parent = nullptr);
};

} // namespace tessaroy::views
