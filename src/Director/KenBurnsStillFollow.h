// A slowly moving virtual camera over a source's picture: for each enabled source a viewport (a
// normalised centre, bottom-left origin and y up like subject boxes, and a zoom factor) that a
// pass about 30 times a second moves by the source's pattern: a repeating slow zoom or pan, a
// drift between random framings, a smooth follow of a subject, or timed key frames, whose last one
// is held. Whoever draws the source reads the viewport back; the follower touches no picture.
// Confined to the director's worker, where the loop sleeps on `timers`, except publishedCropRect:
// any thread reads the crops as the last pass, enable or disable left them, behind one short lock.
#pragma once

#include "Director/Model/Subject.h"
#include "Platform/Runtime/CancellationSource.h"
#include "Platform/Runtime/Task.h"
#include "Platform/Time/Scheduler.h"
#include "Platform/Time/WallClock.h"

#include <QDateTime>
#include <QHash>
#include <QRectF>
#include <QSize>

#include <array>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace tessaroy::director {

class KenBurnsStillFollow {
public:
    static constexpr std::chrono::nanoseconds passInterval {33'333'333};

    struct Viewport {
        float x = 0.5f;
        float y = 0.5f;
        // 1 shows the whole picture, 2 half its width and height.
        float scale = 1.0f;

        static Viewport full() { return {}; }
        // Centred on the viewport, 1 / scale wide and high; not clamped to the picture.
        QRectF cropRect() const;
        // The scale difference counts half.
        float distance(const Viewport& other) const;
        // t is not clamped.
        Viewport lerp(const Viewport& other, float t) const;

        bool operator==(const Viewport&) const = default;
    };

    struct KeyFrames {
        struct KeyFrame {
            enum class Easing { linear, easeIn, easeOut, easeInOut };

            // Seconds since the pattern was enabled.
            double time = 0;
            // A crop rectangle: its centre and 1 / its width (positive) make the viewport.
            QRectF viewport {0, 0, 1, 1};
            // Shapes the approach to this key frame from the one before.
            Easing easing = Easing::linear;

            bool operator==(const KeyFrame&) const = default;
        };

        // In ascending time.
        std::vector<KeyFrame> frames;

        bool operator==(const KeyFrames&) const = default;
    };

    struct MovementPattern {
        enum class Kind { custom, subjectFollow, slowZoomIn, slowZoomOut, panAcross, random };

        Kind kind = Kind::slowZoomIn;
        // Only for custom.
        KeyFrames keyFrames {};

        bool operator==(const MovementPattern&) const = default;
    };

    // Column-major, for normalised device coordinates (-1 to 1, y up).
    using Matrix = std::array<std::array<float, 4>, 4>;

    KenBurnsStillFollow(platform::Scheduler& timers, const platform::WallClock& clock);
    ~KenBurnsStillFollow();
    KenBurnsStillFollow(const KenBurnsStillFollow&) = delete;
    KenBurnsStillFollow& operator=(const KenBurnsStillFollow&) = delete;

    // One loop, however often started; the sources' state outlives a stop.
    void start();
    void stop();
    bool isRunning() const { return loop_ != nullptr; }
    // Each value given replaces its setting; the others stay.
    void configure(std::optional<double> defaultDuration, std::optional<float> smoothingFactor,
        std::optional<float> maxZoom, std::optional<float> minZoom);

    // Restarts the source's movement from the pattern's first framing; no duration: the default.
    void enable(const QString& sourceID, MovementPattern pattern, std::optional<double> durationSeconds);
    void disable(const QString& sourceID);
    // Only for an enabled source: it turns to following a framing of the subject.
    void followSubject(const Subject& subject, const QString& sourceID);
    // One pass over every source at the clock's time; the loop runs one every pass interval.
    void updateAllViewports();

    std::optional<Viewport> viewport(const QString& sourceID) const;
    std::optional<QRectF> cropRect(const QString& sourceID) const;
    // Moves the viewport's centre to the origin and magnifies by its scale; the output size does
    // not enter it.
    std::optional<Matrix> transformMatrix(const QString& sourceID, QSize outputSize) const;
    bool isEnabled(const QString& sourceID) const { return sources_.contains(sourceID); }
    // Any thread: the source's crop rectangle as last published; none when it is not enabled.
    std::optional<QRectF> publishedCropRect(const QString& sourceID) const;
    std::optional<MovementPattern> pattern(const QString& sourceID) const;

    static Viewport interpolateKeyFrames(const KeyFrames& keyFrames, double elapsedSeconds);
    static float applyEasing(float progress, KeyFrames::KeyFrame::Easing easing);
    static Matrix transformMatrix(const Viewport& viewport);

private:
    struct Source {
        Viewport current;
        Viewport target;
        MovementPattern pattern;
        QDateTime cycleStart;
        double durationSeconds = 0;
    };

    QCoro::Task<> updateLoop(platform::CancellationToken token);
    void updateSource(Source& source, const QDateTime& now);
    Viewport targetFor(const MovementPattern& pattern) const;
    void publishCropRects();

    platform::Scheduler& timers_;
    const platform::WallClock& clock_;
    QHash<QString, Source> sources_;
    double defaultDuration_ = 10.0;
    float smoothingFactor_ = 0.05f;
    float maxZoom_ = 2.5f;
    float minZoom_ = 1.0f;
    std::unique_ptr<platform::CancellationSource> loop_;
    mutable std::mutex publishedMutex_;
    QHash<QString, QRectF> publishedCropRects_;
};

} // namespace tessaroy::director
