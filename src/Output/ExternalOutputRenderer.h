// Draws the program on the output surface: on each tick of its display clock (on that clock's thread,
// at the output screen's rate) it takes the newest composited program picture from its mailbox and
// presents it through the current mapping. A tick without a new picture and without a new mapping
// repeats the last picture and counts it; the main thread is never waited on. While the program is a
// video or audio file an `ExternalProgramRenderer` paces the drawing to 30 pictures a second at most;
// the last picture stays on screen until a new one comes, however many came before it.
//
// Owned by the external display manager, which makes it on the main thread with the surface and
// releases it before the surface: release stops the clock and waits for a tick being drawn.
// `setProgramIsMediaFile` on the main thread; `setMapping` and the counters from any thread.
#pragma once

#include "Output/ExternalProgramRenderer.h"
#include "Output/OutputMapping.h"
#include "Output/OutputSurface.h"

#include "Production/CompositedFrameMailbox.h"
#include "Video/DisplayTickSource.h"

#include <QImage>
#include <QSize>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace tessaroy::output {

class ExternalOutputRenderer {
public:
    ExternalOutputRenderer(std::shared_ptr<production::CompositedFrameMailbox> frames, OutputSurface& surface,
        QSize outputSize, std::unique_ptr<video::DisplayTickSource> ticks);
    ~ExternalOutputRenderer();
    ExternalOutputRenderer(const ExternalOutputRenderer&) = delete;
    ExternalOutputRenderer& operator=(const ExternalOutputRenderer&) = delete;

    void start();
    void setMapping(const OutputMapping& mapping);
    // A video or audio file on program: drawn at most 30 times a second.
    void setProgramIsMediaFile(bool isMediaFile);
    bool isPacedForMediaFile() const;
    // Ticks drawn (a new picture or the last again) at the pace now running; 0 without one.
    std::uint64_t pacedFrameCount() const;

    std::uint64_t drawnFrameCount() const { return drawn_.load(); }
    // Ticks that found no new picture and showed the last one again.
    std::uint64_t repeatedFrameCount() const { return repeated_.load(); }
    // New program pictures shown per second, measured over the last whole second of ticks: a program
    // that stands still reads 0 whatever the screen's rate.
    double framesPerSecond() const { return framesPerSecond_.load(); }

private:
    void drawTick(std::uint64_t hostTimeNanoseconds);
    void measure(std::uint64_t hostTimeNanoseconds, bool showedNewPicture);
    bool passesPace(std::uint64_t hostTimeNanoseconds);
    QImage& unsharedOutputPicture();

    std::shared_ptr<production::CompositedFrameMailbox> frames_;
    OutputSurface& surface_;
    const QSize outputSize_;
    std::unique_ptr<video::DisplayTickSource> ticks_;

    std::mutex mappingMutex_;
    OutputMapping mapping_;
    bool mappingChanged_ = true;

    // Released under the mutex before its clean-up, so no tick reaches it while it goes.
    mutable std::mutex programRendererMutex_;
    std::unique_ptr<ExternalProgramRenderer> programRenderer_;

    // Clock thread only.
    QImage lastPicture_;
    // The surface keeps the newest picture it was given; the other is free to draw the next one into.
    std::array<QImage, 2> outputPictures_;
    std::size_t nextOutputPicture_ = 0;
    bool hasPicture_ = false;
    std::uint64_t lastSequence_ = 0;
    std::uint64_t secondStartNanoseconds_ = 0;
    std::uint64_t picturesThisSecond_ = 0;

    std::atomic<std::uint64_t> drawn_ {0};
    std::atomic<std::uint64_t> repeated_ {0};
    std::atomic<double> framesPerSecond_ {0};
};

} // namespace tessaroy::output
