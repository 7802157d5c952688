// The names the operator knows the director's sources by: a camera's name, a clip's file name, a
// virtual camera's name. Learnt from the director's cameras and from what the switcher's buses show,
// and remembered once seen, so a clip that has left the buses keeps its name in the decision history.
// A source never seen reads as its kind ("Camera", "Clip", "Virtual Camera"), never as its id, which
// carries uuids and a player's address. Owned by the panel; the state and the buses outlive it.
// Main thread only.
#pragma once

#include "Platform/Observe/Published.h"
#include "Platform/Observe/SubscriptionBag.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

namespace tessaroy::director {
class AIEngineerState;
}
namespace tessaroy::production {
class ContentSource;
}

namespace tessaroy::views {

class DirectorSourceNames final : public QObject {
    Q_OBJECT
public:
    using Bus = platform::Published<production::ContentSource>;

    // `buses`: the switcher's, whose sources are learnt as they are shown; without them only the
    // director's cameras are known by name.
    DirectorSourceNames(const director::AIEngineerState& state, QList<Bus*> buses, QObject* parent = nullptr);

    QString nameOf(const QString& sourceID) const;

private:
    void remember(const production::ContentSource& source);

    const director::AIEngineerState& state_;
    QHash<QString, QString> seen_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
