// The director's overlay over a 960x540 program monitor: one paint of the grid and the composite
// overlay (four subjects with captions, the audio meter with its badge, the PTZ plate, the score
// card), beside the monitor's own paint of its picture, a plain copy of a 960x540 drawable. The
// overlay repaints at most once a display tick, so its cost is read against a 60 Hz tick.
// Counter: the share of one 16.7 ms tick a paint takes ("tick").
#include "Director/AIEngineerState.h"
#include "RunBenchmarks.h"
#include "Views/Director/Overlay/AIEngineerCompositeOverlay.h"
#include "Views/Director/Overlay/RuleOfThirdsGrid.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

using namespace tessaroy;

namespace {

constexpr QSize monitorSize {960, 540};
constexpr double tickSeconds = 1.0 / 60;

void fillState(director::AIEngineerState& state)
{
    QList<director::Subject> subjects;
    for (int index = 0; index < 4; ++index) {
        director::Subject subject;
        subject.label = index % 2 ? QStringLiteral("Face") : QStringLiteral("Person");
        subject.boundingBox = {0.05 + 0.22 * index, 0.2, 0.18, 0.5};
        subject.confidence = 0.8f;
        subject.sourceID = QStringLiteral("cam1");
        subjects.append(subject);
    }
    state.subjects = subjects;
    state.primarySubjectID = subjects.front().id;
    director::AudioState audio {.sourceID = "cam1", .speechActivity = director::AudioState::SpeechActivity::speaking,
        .voiceConfidence = 0.9f, .loudness = 0.7f};
    state.audioStates = {{"cam1", audio}};
    state.cameraConfigs = {director::CameraConfig {.sourceID = "cam1", .isPTZ = true}};
    state.ptzPositions = {{"cam1", director::PTZPosition {0.25f, -0.1f, 0.4f}}};
    state.ptzFollowing = {{"cam1", true}};
    state.shotScores = {director::ShotScore {.sourceID = "cam1", .subjectScore = 0.8f, .audioScore = 0.5f}};
}

void reportTickShare(benchmark::State& state)
{
    state.counters["tick"] = benchmark::Counter(
        double(state.iterations()) * tickSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_DirectorOverlayPaint(benchmark::State& state)
{
    director::AIEngineerState director;
    fillState(director);
    QImage canvas(monitorSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        views::RuleOfThirdsGrid().paint(painter, monitorSize);
        views::AIEngineerCompositeOverlay(director, QStringLiteral("cam1"), true, true, true, true).paint(painter, monitorSize);
        painter.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
    reportTickShare(state);
}

void BM_MonitorPictureCopy(benchmark::State& state)
{
    QImage drawable(monitorSize, QImage::Format_ARGB32_Premultiplied);
    drawable.fill(QColor(40, 90, 160));
    QImage window(monitorSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&window);
        painter.drawImage(0, 0, drawable);
        painter.end();
        benchmark::DoNotOptimize(window.constBits());
    }
    reportTickShare(state);
}

} // namespace

BENCHMARK(BM_DirectorOverlayPaint)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_MonitorPictureCopy)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
