// What the director knows about the subjects of one source: its tracking mode, its leading subject
// and every live subject as of the last refresh. A plain value; any thread.
#pragma once

#include "Director/Model/Subject.h"
#include "Platform/Json/RawValue.h"

#include <QDateTime>
#include <QList>

#include <array>
#include <cstdint>
#include <optional>

namespace tessaroy::director {

struct TrackState {
    enum class Mode { idle, detecting, tracking, following, lost };

    Mode mode = Mode::idle;
    std::optional<Subject> primarySubject {};
    QList<Subject> allSubjects {};
    std::uint64_t frameCount = 0;
    std::optional<QDateTime> lastProcessedTime {};
    std::optional<QString> errorMessage {};

    bool isActive() const { return mode != Mode::idle; }
    qsizetype subjectCount() const { return allSubjects.size(); }
};

constexpr std::array<platform::RawValue<TrackState::Mode>, 5> rawValueTable(TrackState::Mode)
{
    using Mode = TrackState::Mode;
    return {{{Mode::idle, "idle"}, {Mode::detecting, "detecting"}, {Mode::tracking, "tracking"},
        {Mode::following, "following"}, {Mode::lost, "lost"}}};
}

} // namespace tessaroy::director
