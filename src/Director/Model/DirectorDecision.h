// One switch the automatic director asks for: the source to put on program, why, how sure it is and
// the scores behind it. Travels in the user info of an aiEngineerSwitchRequest notification under
// "decision". A plain value; any thread.
#pragma once

#include "Director/Model/ShotScore.h"
#include "Platform/Json/RawValue.h"

#include <QDateTime>
#include <QMap>
#include <QMetaType>
#include <QString>

#include <array>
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

    QString toSourceID {};
    Reason reason = Reason::manualOverride;
    QDateTime timestamp {};
    std::optional<QString> fromSourceID {};
    // The chosen source's total score; 1 for a switch the operator forced.
    float confidence = 1;
    // Every source evaluated for the decision, by source id; empty for a forced switch.
    QMap<QString, ShotScore> scores {};

    // "Switch to cam1: audioSwitch (confidence: 87%)".
    QString description() const;

    bool operator==(const DirectorDecision&) const = default;
};

constexpr std::array<platform::RawValue<DirectorDecision::Reason>, 7> rawValueTable(DirectorDecision::Reason)
{
    using Reason = DirectorDecision::Reason;
    return {{{Reason::audioSwitch, "audioSwitch"}, {Reason::motionSwitch, "motionSwitch"},
        {Reason::varietySwitch, "varietySwitch"}, {Reason::compositionSwitch, "compositionSwitch"},
        {Reason::manualOverride, "manualOverride"}, {Reason::subjectLost, "subjectLost"},
        {Reason::scheduled, "scheduled"}}};
}

// "audioSwitch", "motionSwitch", ... (the case names).
QString rawValue(DirectorDecision::Reason reason);

} // namespace tessaroy::director

Q_DECLARE_METATYPE(tessaroy::director::DirectorDecision)
