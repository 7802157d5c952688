// The five newest switch decisions as an Overview card, newest first: where each switched to, why, in
// words, and at what time of day. Its rows stay from one history to the next, each given the
// decision now in its place. Main thread only; the names outlive it.
#pragma once

#include "Director/Model/DirectorDecision.h"
#include "Views/Controls/KeyedRows.h"

#include <QFrame>
#include <QList>

namespace tessaroy::views {

class DirectorSourceNames;

class RecentDecisionsView final : public QFrame {
    Q_OBJECT
public:
    static constexpr qsizetype shownCount = 5;

    explicit RecentDecisionsView(const DirectorSourceNames& names, QWidget* parent = nullptr);

    // `decisions` oldest first.
    void setDecisions(const QList<director::DirectorDecision>& decisions);

private:
    const DirectorSourceNames& names_;
    // By place, newest first.
    KeyedRows<qsizetype, QWidget> rows_;
};

} // namespace tessaroy::views
