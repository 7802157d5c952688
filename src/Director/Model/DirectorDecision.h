// One switch the automatic director asks for: the source to put on program and why. Travels in the
// user info of an aiEngineerSwitchRequest notification under "decision". A plain value; any thread.
#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

namespace tessaroy::director {

struct DirectorDecision {
    enum class Reason {
        audioSwitch,
        motionSwitch,
        varietySwitch,
        compositionSwitch,
        manualOverride,
        subjectLost,
        scheduled
    };

    static inline const QString userInfoKey = QStringLiteral("decision");

    QString toSourceID;
    Reason reason = Reason::manualOverride;

    bool operator==(const DirectorDecision&) const = default;
};

// "audioSwitch", "motionSwitch", ... (the case names).
QString rawValue(DirectorDecision::Reason reason);

} // namespace tessaroy::director

Q_DECLARE_METATYPE(tessaroy::director::DirectorDecision)
