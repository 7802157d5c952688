// The outcome of one tracking pass over a frame and of one audio analysis of a source, for any
// caller that reports them. Plain values; any thread.
#pragma once

#include "Director/Model/AudioState.h"
#include "Director/Model/Subject.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace tessaroy::director {

struct TrackingResult {
    QString sourceID {};
    QDateTime timestamp {};
    std::uint64_t frameNumber = 0;
    QList<Subject> subjects {};
    double processingTime = 0;
    std::optional<QString> error {};

    bool isSuccess() const { return !error; }
    qsizetype subjectCount() const { return subjects.size(); }
};

struct AudioAnalysisResult {
    QString sourceID {};
    QDateTime timestamp {};
    bool speechDetected = false;
    float confidence = 0;
    float loudnessDB = -60;
    std::optional<QList<float>> frequencyBands {};
    std::optional<QString> error {};

    // The state's loudness mapped back to -60 to 0 dBFS.
    static AudioAnalysisResult from(const AudioState& state);
    bool isSuccess() const { return !error; }
};

} // namespace tessaroy::director
