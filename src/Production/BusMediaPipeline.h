// What one switcher bus needs to show a media file: the player and the playback that turns its
// pictures into textures through the bus effect runner, the playback's callbacks, the end-of-item,
// status and time observers, transport, still images, the file access and the bus's media error.
// One class serves preview and program; a Role says where the buses differ. A take moves the media of
// one pipeline into another together with everything bound to it (observers, seek bookkeeping,
// playback callbacks, file access, a load or a still read still under way), so results that arrive
// later land on the bus that holds the media then.
//
// Every asynchronous result (a load, a duration, a seek completion, a status, the end of the item)
// carries the binding of the media it belongs to and is dropped once that media left every bus.
//
// Owned by the switcher, which lends it the bus's published fields and the shared services. Main
// thread only; playback callbacks from other threads hop to it.
#pragma once

#include "Production/BusTimeFilter.h"
#include "Production/ContentSource.h"

#include "Effects/EffectChain.h"
#include "Platform/Gfx/PixelBuffer.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaPlayer.h"
#include "Platform/Media/MediaPlayerVideoOutput.h"
#include "Platform/Media/PlayerTimeObserver.h"
#include "Platform/Observe/Published.h"
#include "Platform/Observe/Subscription.h"
#include "Platform/Runtime/Task.h"
#include "Platform/Time/MediaTime.h"
#include "Video/PlaybackEnvironment.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QUrl>

#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace tessaroy::audio {
class FrameProcessor;
}
namespace tessaroy::effects {
class EffectManager;
}
namespace tessaroy::platform {
class HostClock;
class Scheduler;
} // namespace tessaroy::platform
namespace tessaroy::video {
class PlayerTexturePlayback;
class EffectRunner;
class PlayerAudioTap;
} // namespace tessaroy::video

namespace tessaroy::production {

class BusMediaPipeline {
public:
    using SharedPlayer = std::shared_ptr<platform::MediaPlayer>;
    using SharedAudioTap = std::shared_ptr<video::PlayerAudioTap>;
    using DirectorFeed = std::function<void(QString sourceID, platform::SharedPixelBuffer,
        platform::MediaTime presentationTime, std::uint64_t hostTime)>;

    static constexpr double timeObserverIntervalSeconds = 1.0 / 60.0;

    // The bus's published fields, owned by the switcher.
    struct Fields {
        platform::Published<ContentSource>& source;
        platform::Published<SharedPlayer>& player;
        platform::Published<SharedAudioTap>& audioTap;
        platform::Published<bool>& isPlaying;
        platform::Published<double>& currentTime;
        platform::Published<double>& duration;
        platform::Published<bool>& loopEnabled;
        platform::Published<bool>& muted;
        platform::Published<float>& rate;
        platform::Published<float>& volume;
        platform::Published<QImage>& image;
        platform::Published<platform::SharedTexture>& videoTexture;
        platform::Published<double>& fps;
        platform::Published<double>& aspect;
        platform::Published<std::optional<QString>>& mediaError;
        // Published only where the recording reads it (program).
        platform::Published<std::shared_ptr<platform::MediaPlayerVideoOutput>>* itemVideoOutput = nullptr;
    };

    // Where the buses differ.
    struct Role {
        // "[PVW]" / "[PGM]" in media log lines; `busLine` begins the bus's own lines ("🎬 " / "📺 ").
        const char* tag;
        const char* busLine;
        // The bus's lines at the start of a media load, when its duration cannot be had and when its
        // time observer goes.
        const char* preparingLine;
        const char* durationFailedLine;
        const char* timeObserverRemovedLine;
        // Said with the file's name when a file that is not on this machine is refused.
        const char* fileAccessFailedLine;
        // The bus chain, fetched at each use (a take replaces the program chain object).
        std::function<effects::SharedEffectChain()> chain;
        // Preview: a frame-processor stream opened with the bus chain before each media pipeline is
        // built, and the fixed id its frames reach the director under. None: frames go under the id of
        // the bus source, and the pipeline is built at once.
        struct FrameStream {
            QString id;
            // When the stream of a media load ends, and when that load ends before its pipeline is built.
            const char* taskCancelledLine;
            const char* processingCancelledLine;
        };
        std::optional<FrameStream> frameStream {};
        // Program: a file without pictures plays its sound only and waits for play; media gets an audio tap.
        bool audioFilesWaitForPlay = false;
        bool tapsAudio = false;
        // Preview: transport only in studio mode.
        std::function<bool()> acceptsTransport {};
        // Program: what follows a media load of the bus (the effect refresh the switcher announces).
        std::function<void()> afterMediaLoad {};
    };

    // What both buses share, owned by the switcher.
    struct Services {
        effects::EffectManager& effects;
        audio::FrameProcessor& frameProcessor;
        const platform::HostClock& hostClock;
        platform::Scheduler& scheduler;
        video::PlaybackEnvironment playback;
        const platform::Published<bool>& hdrToneMapEnabled;
        const platform::Published<double>& targetFPS;
        // Read on playback threads for every frame.
        std::shared_ptr<std::atomic<bool>> directorFeedEnabled;
        DirectorFeed feedDirector;
        // The switcher's own change notification.
        std::function<void()> announceChange;
    };

    BusMediaPipeline(Role role, Fields fields, Services& services);
    ~BusMediaPipeline();
    BusMediaPipeline(const BusMediaPipeline&) = delete;
    BusMediaPipeline& operator=(const BusMediaPipeline&) = delete;

    // Before any load: the bus stops, its observers and playback go, results still on their way for
    // it become stale, and its error clears. A player stays published, paused at the start.
    void beginLoad();
    // Loads a video or audio file on a later turn. The load follows its source: a take carries it, and
    // what it builds, to program; only a newer load or a clear of the bus that holds it drops it.
    void loadMediaLater(const media::MediaFile& file);
    // Reads a still image on a worker; its picture follows its source as a media load does. A file
    // that cannot be shown is named on the bus with its error.
    void loadStill(const media::MediaFile& file);
    // Pauses and rewinds media; keeps the player, its observers and its pictures, so play resumes.
    void stop();
    // Empties the bus: no source, player, picture, file access or error.
    void clear();
    // Ends every observer, the playback and the file access; the published player goes too.
    void cleanup();
    // Moves everything `preview` holds to this bus and empties it; what this bus showed stops.
    void takeOver(BusMediaPipeline& preview);

    void play();
    void pause();
    void seek(double seconds);
    void step(double deltaSeconds);

    // Rebinds the bus chain to the runner and the playback, and redraws the newest frame.
    void refreshEffects();
    // False without a playback, which is then not asked.
    bool captureNextFrame();
    // The playback's newest texture, else the bus video texture.
    platform::SharedTexture texture() const;
    // The playback's newest texture, for reading on any thread; none without a playback.
    std::function<platform::SharedTexture()> liveTexture() const;
    effects::SharedEffectChain chain() const { return role_.chain(); }

private:
    // One media load: what its asynchronous results are bound to. A take moves it with the player; a
    // newer load or a clear of the bus that holds it ends it.
    struct Binding {
        BusMediaPipeline* bus;
        QString directorSourceID;
    };

    bool acceptsTransport() const;
    bool holds(const Binding* binding, const SharedPlayer& player) const;
    void applyRateAndVolume(platform::MediaPlayer& player) const;
    void releaseMedia();
    void dropPlayback();
    void stopFrameStream();
    bool openFile(const media::MediaFile& file);
    std::shared_ptr<Binding> startLoad();
    void loadMedia(const media::MediaFile& file);
    // This bus's road to a pipeline for a load it holds.
    void build(media::MediaFile file);
    QCoro::Task<void> buildAfterFrameStream(media::MediaFile file);
    // Program: whether the file holds pictures is read on a worker before the road is chosen.
    QCoro::Task<void> buildAfterTrackProbe(media::MediaFile file);
    void buildPipeline(const media::MediaFile& file);
    void buildAudioOnly(const media::MediaFile& file);
    void startDurationProbe(const media::MediaFile& file);
    void installPlaybackCallbacks(video::PlayerTexturePlayback& playback);
    void observePlayer(const SharedPlayer& player, bool playsWhenReady);
    void attachTimeObserver(const SharedPlayer& player);
    void handleEndOfItem(const SharedPlayer& player);
    void reportFailure(const QString& text);
    QCoro::Task<void> readStill(media::MediaFile file);
    void showStill(const media::MediaFile& file, const std::expected<QImage, platform::MediaError>& picture);
    void removeTimeObserver();
    void updateTime(double seconds);
    QString directorSourceID() const;

    const Role role_;
    const Fields fields_;
    Services& services_;
    const std::shared_ptr<video::EffectRunner> effectRunner_;

    std::shared_ptr<Binding> binding_;
    std::shared_ptr<video::PlayerTexturePlayback> playback_;
    std::unique_ptr<platform::PlayerTimeObserver> timeObserver_;
    platform::Subscription endOfItem_;
    platform::Subscription status_;
    BusTimeFilter timeFilter_;
    std::optional<QUrl> fileAccess_;
    // The frame stream of the media load of this bus is open, or to be opened.
    bool frameStreamOpen_ = false;
    // The player stands at the end of its item (not looped): play starts it again from the start.
    bool ended_ = false;
    // Deferred work of this bus is dropped with it.
    QObject context_;
};

} // namespace tessaroy::production
