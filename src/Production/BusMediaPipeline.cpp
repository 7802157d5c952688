#include "Production/BusMediaPipeline.h"

#include "Audio/FrameProcessor.h"
#include "Effects/EffectManager.h"
#include "Platform/Log/Console.h"
#include "Platform/Media/MediaContainer.h"
#include "Platform/Media/MediaDurationProbe.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/StillImageReader.h"
#include "Platform/Runtime/BlockingWork.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Time/HostClock.h"
#include "Video/EffectRunner.h"
#include "Video/PlayerAudioTap.h"
#include "Video/PlayerTexturePlayback.h"

#include <QPointer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace tessaroy::production {

namespace {

std::string localPath(const QUrl& url)
{
    return url.toLocalFile().toStdString();
}

// A file of the video kind may hold only sound; it is asked, off the main thread, before the road is
// chosen.
bool hasPictureTrack(const media::MediaFile& file)
{
    if (file.fileType == media::MediaFileType::audio)
        return false;
    const auto container = platform::MediaContainer::open(localPath(file.url));
    // One that cannot be opened takes the picture road, which reports why.
    return !container || (*container)->videoStreamIndex() >= 0;
}

QString pipelineErrorText(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The still's file could not be read, as against read and found no picture that can be shown.
bool isReadFailure(platform::MediaError error)
{
    return error == platform::MediaError::notARegularFile || error == platform::MediaError::openFailed
        || error == platform::MediaError::readFailed;
}

} // namespace

BusMediaPipeline::BusMediaPipeline(Role role, Fields fields, Services& services)
    : role_(std::move(role))
    , fields_(fields)
    , services_(services)
    , effectRunner_(std::make_shared<video::EffectRunner>(services.effects.metalDevice(), role_.chain()))
{
}

BusMediaPipeline::~BusMediaPipeline()
{
    cleanup();
}

// MARK: - Loading

void BusMediaPipeline::beginLoad()
{
    stop();
    releaseMedia();
    fields_.mediaError = std::nullopt;
}

std::shared_ptr<BusMediaPipeline::Binding> BusMediaPipeline::startLoad()
{
    binding_
        = std::make_shared<Binding>(Binding {this, role_.frameStream ? role_.frameStream->id : QString()});
    return binding_;
}

void BusMediaPipeline::loadMediaLater(const media::MediaFile& file)
{
    const std::weak_ptr<Binding> binding = startLoad();
    // The stream belongs to this load from now on: a load replaced before its turn still closes it.
    frameStreamOpen_ = role_.frameStream.has_value();
    platform::MainThread::post(&context_, [this, file, binding] {
        // The bus that holds the load at its turn builds it: a take carries it to program.
        if (const auto current = binding.lock()) {
            current->bus->loadMedia(file);
        } else if (role_.frameStream) {
            platform::console(QString::fromUtf8(role_.frameStream->processingCancelledLine));
        }
    });
}

bool BusMediaPipeline::openFile(const media::MediaFile& file)
{
    if (fileAccess_ && *fileAccess_ != file.url)
        fileAccess_.reset();
    // Only local files are played.
    if (!file.url.isLocalFile()) {
        platform::console(QString::fromUtf8(role_.fileAccessFailedLine) + file.name);
        return false;
    }
    fileAccess_ = file.url;
    return true;
}

void BusMediaPipeline::loadMedia(const media::MediaFile& file)
{
    platform::console(QString::fromUtf8(role_.preparingLine));
    fields_.videoTexture = nullptr;
    if (!openFile(file)) {
        fields_.source = ContentSource::media(file);
        fields_.player = nullptr;
        reportFailure(pipelineErrorText(platform::mediaErrorText(platform::MediaError::notALocalFile)));
        return;
    }
    startDurationProbe(file);
    build(file);
}

void BusMediaPipeline::build(media::MediaFile file)
{
    if (role_.frameStream)
        buildAfterFrameStream(std::move(file));
    else if (role_.audioFilesWaitForPlay)
        buildAfterTrackProbe(std::move(file));
    else
        buildPipeline(file);
}

QCoro::Task<void> BusMediaPipeline::buildAfterTrackProbe(media::MediaFile file)
{
    const std::weak_ptr<Binding> binding = binding_;
    const QPointer<QObject> alive(&context_);
    // A large file or a slow disk keeps the reader, not the window. (The work is named: GCC 12
    // destroys a temporary lambda inside a co_await expression twice.)
    auto probe = [file] { return hasPictureTrack(file); };
    const bool pictures = co_await platform::BlockingWork::run(std::move(probe));
    if (!alive)
        co_return;
    const auto current = binding.lock();
    if (!current) {
        platform::console(QString::fromUtf8(role_.busLine) + QString::fromUtf8(role_.tag)
            + QStringLiteral(" Media load replaced while its file was read"));
        co_return;
    }
    if (pictures)
        current->bus->buildPipeline(file);
    else
        current->bus->buildAudioOnly(file);
}

QCoro::Task<void> BusMediaPipeline::buildAfterFrameStream(media::MediaFile file)
{
    const std::weak_ptr<Binding> binding = binding_;
    const QPointer<QObject> alive(&context_);
    frameStreamOpen_ = true;
    co_await services_.frameProcessor.createFrameStream(role_.frameStream->id, role_.chain());
    // The bus itself went (its switcher with it): nothing of it may be touched.
    if (!alive)
        co_return;
    const auto current = binding.lock();
    // A later load or clear replaced this one while the stream opened.
    if (!current) {
        platform::console(QString::fromUtf8(role_.frameStream->processingCancelledLine));
        co_return;
    }
    // A take carried the load to program, which builds it on its own road.
    if (current->bus != this)
        current->bus->build(std::move(file));
    else
        buildPipeline(file);
}

void BusMediaPipeline::buildPipeline(const media::MediaFile& file)
{
    auto player = std::make_shared<platform::MediaPlayer>(localPath(file.url), services_.hostClock);
    fields_.source = ContentSource::media(file, player);
    fields_.player = player;
    if (fields_.itemVideoOutput)
        *fields_.itemVideoOutput = player->videoOutput();
    if (role_.tapsAudio)
        fields_.audioTap = std::make_shared<video::PlayerAudioTap>(player);
    binding_->directorSourceID = directorSourceID();
    observePlayer(player, true);

    auto playback = video::PlayerTexturePlayback::make(
        player, player->videoOutput(), services_.effects.metalDevice(), services_.playback);
    if (playback) {
        playback_ = playback;
        effectRunner_->setChain(role_.chain());
        playback->setEffectRunner(effectRunner_);
        playback->setToneMapEnabled(services_.hdrToneMapEnabled.get());
        playback->setTargetFPS(services_.targetFPS.get());
        installPlaybackCallbacks(*playback);
        playback->start();
        platform::MainThread::post(&context_, [this] { services_.announceChange(); });
    } else {
        // Sound still plays; the bus says why it shows no picture.
        const QString text = QStringLiteral("The pictures of this file cannot be shown on this machine.");
        platform::console(QStringLiteral("❌ %1 %2: %3").arg(QString::fromUtf8(role_.tag), file.name, text));
        fields_.mediaError = text;
    }
    applyRateAndVolume(*player);
    fields_.isPlaying = true;
    attachTimeObserver(player);
    if (role_.afterMediaLoad)
        role_.afterMediaLoad();
}

void BusMediaPipeline::buildAudioOnly(const media::MediaFile& file)
{
    // A file without pictures plays only its sound, and waits for the operator's play.
    auto player = std::make_shared<platform::MediaPlayer>(
        localPath(file.url), platform::MediaPlayer::Tracks::audioOnly, services_.hostClock);
    fields_.player = player;
    fields_.source = ContentSource::media(file, player);
    if (role_.tapsAudio)
        fields_.audioTap = std::make_shared<video::PlayerAudioTap>(player);
    binding_->directorSourceID = directorSourceID();
    observePlayer(player, false);
    attachTimeObserver(player);
    fields_.isPlaying = false;
}

void BusMediaPipeline::startDurationProbe(const media::MediaFile& file)
{
    auto run
        = [](std::weak_ptr<Binding> binding, std::string path, const char* failedLine) -> QCoro::Task<void> {
        const auto duration = co_await platform::MediaDurationProbe::load(std::move(path));
        // The bus that holds the probed media now: a take carries the probe to program.
        const auto current = binding.lock();
        if (!current)
            co_return;
        if (!duration) {
            platform::console(QString::fromUtf8(failedLine)
                + pipelineErrorText(platform::mediaErrorText(duration.error())));
            co_return;
        }
        const double seconds = duration->isNumeric() ? duration->seconds() : 0.0;
        current->bus->fields_.duration = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    };
    run(binding_, localPath(file.url), role_.durationFailedLine);
}

QString BusMediaPipeline::directorSourceID() const
{
    return role_.frameStream ? role_.frameStream->id : fields_.source->id();
}

void BusMediaPipeline::installPlaybackCallbacks(video::PlayerTexturePlayback& playback)
{
    // These run on the playback's queue or a command queue's thread. They touch nothing there but the
    // director flag: the work hops to the main thread, where the binding names the bus (a take moves it).
    const std::weak_ptr<Binding> weak = binding_;
    auto onMain = [weak](std::function<void(Binding&)> work) {
        platform::MainThread::post([weak, work = std::move(work)] {
            if (const auto binding = weak.lock())
                work(*binding);
        });
    };
    playback.onSizeChange = [onMain](int width, int height) {
        onMain([width, height](Binding& binding) {
            if (height > 0)
                binding.bus->fields_.aspect = double(width) / double(height);
        });
    };
    playback.onFPSUpdate
        = [onMain](double fps) { onMain([fps](Binding& binding) { binding.bus->fields_.fps = fps; }); };
    playback.onWatchdog = [onMain] { onMain([](Binding& binding) { binding.bus->captureNextFrame(); }); };
    playback.onFrameForCV = [onMain, feed = services_.directorFeedEnabled, &services = services_](
                                const platform::SharedPixelBuffer& pixelBuffer, platform::MediaTime itemTime,
                                std::uint64_t hostTime) {
        if (!feed->load())
            return;
        onMain([&services, pixelBuffer, itemTime, hostTime](Binding& binding) {
            services.feedDirector(binding.directorSourceID, pixelBuffer, itemTime, hostTime);
        });
    };
}

void BusMediaPipeline::observePlayer(const SharedPlayer& player, bool playsWhenReady)
{
    const std::weak_ptr<Binding> weakBinding = binding_;
    const std::weak_ptr<platform::MediaPlayer> weakPlayer = player;
    // The observers act on the bus that holds the player when they fire: a take hands them to program.
    auto onBus = [weakBinding, weakPlayer](std::function<void(BusMediaPipeline&, const SharedPlayer&)> work) {
        const auto binding = weakBinding.lock();
        const auto player = weakPlayer.lock();
        if (binding && player && binding->bus->holds(binding.get(), player))
            work(*binding->bus, player);
    };
    endOfItem_ = player->playedToEnd.connect([onBus] {
        onBus([](BusMediaPipeline& bus, const SharedPlayer& player) { bus.handleEndOfItem(player); });
    });
    auto report = [onBus, playsWhenReady](platform::MediaPlayerStatus status) {
        onBus([status, playsWhenReady](BusMediaPipeline& bus, const SharedPlayer& player) {
            if (status == platform::MediaPlayerStatus::failed) {
                bus.reportFailure(player->error()
                        ? pipelineErrorText(platform::mediaErrorText(*player->error()))
                        : QStringLiteral("The media file could not be played."));
                return;
            }
            if (status != platform::MediaPlayerStatus::readyToPlay || !playsWhenReady)
                return;
            bus.fields_.isPlaying = true;
            bus.applyRateAndVolume(*player);
        });
    };
    status_ = player->statusChanged.connect(report);
    if (const auto status = player->status(); status != platform::MediaPlayerStatus::unknown)
        platform::MainThread::post(&context_, [report, status] { report(status); });
}

void BusMediaPipeline::reportFailure(const QString& text)
{
    platform::console(
        QStringLiteral("❌ %1 %2: %3").arg(QString::fromUtf8(role_.tag), fields_.source->displayName(), text));
    fields_.mediaError = text;
    fields_.isPlaying = false;
}

void BusMediaPipeline::loadStill(const media::MediaFile& file)
{
    releaseMedia();
    fields_.player = nullptr;
    fileAccess_.reset();
    if (!file.url.isLocalFile()) {
        fields_.source = ContentSource::media(file);
        fields_.image = QImage();
        reportFailure(pipelineErrorText(platform::mediaErrorText(platform::MediaError::notALocalFile)));
        return;
    }
    fileAccess_ = file.url;
    startLoad();
    readStill(file);
}

QCoro::Task<void> BusMediaPipeline::readStill(media::MediaFile file)
{
    const std::weak_ptr<Binding> binding = binding_;
    const QPointer<QObject> alive(&context_);
    // A large picture takes seconds to decode: the window goes on meanwhile. (The work is named: GCC 12
    // destroys a temporary lambda inside a co_await expression twice.)
    auto read = [path = localPath(file.url)]() -> std::expected<QImage, platform::MediaError> {
        auto picture = platform::StillImageReader::readWhole(path);
        if (!picture)
            return std::unexpected(picture.error());
        return std::move(picture->image);
    };
    const std::expected<QImage, platform::MediaError> image
        = co_await platform::BlockingWork::run(std::move(read));
    // The bus that holds the still now shows it: a take carried it to program.
    if (const auto current = binding.lock()) {
        current->bus->showStill(file, image);
    } else if (alive) {
        // A later load or a clear of that bus came while the file was read.
        platform::console(QString::fromUtf8(role_.busLine) + QString::fromUtf8(role_.tag)
            + QStringLiteral(" Still image replaced while its file was read"));
    }
}

void BusMediaPipeline::showStill(
    const media::MediaFile& file, const std::expected<QImage, platform::MediaError>& image)
{
    fileAccess_.reset();
    // The bus names the file it was asked to show, also when that file cannot be shown.
    fields_.source = ContentSource::media(file);
    fields_.image = image.value_or(QImage());
    fields_.duration = 0.0;
    fields_.currentTime = 0.0;
    fields_.isPlaying = false;
    if (!image) {
        const QString text = pipelineErrorText(platform::mediaErrorText(image.error()));
        if (isReadFailure(image.error()))
            platform::console(QStringLiteral("❌ Failed to load image data: ") + text);
        fields_.mediaError = text;
    } else if (image->height() > 0) {
        fields_.aspect = double(image->width()) / double(image->height());
    }
    services_.announceChange();
}

// MARK: - Stopping, clearing and the take

void BusMediaPipeline::stop()
{
    const SharedPlayer player = fields_.player.get();
    if (fields_.source->asMedia() && player) {
        player->pause();
        player->seek(platform::MediaTime::zero());
        fields_.isPlaying = false;
        fields_.currentTime = 0.0;
    }
    // Reports from before the rewind are stale; the next one comes from the start.
    ended_ = false;
    timeFilter_.restartFromZero(services_.hostClock.nowSeconds(), fields_.rate.get());
}

void BusMediaPipeline::releaseMedia()
{
    // Nothing of the media may go on sounding once it left the bus.
    if (const SharedPlayer player = fields_.player.get())
        player->pause();
    endOfItem_.cancel();
    status_.cancel();
    removeTimeObserver();
    binding_.reset();
    timeFilter_.reset();
    ended_ = false;
    dropPlayback();
}

void BusMediaPipeline::dropPlayback()
{
    if (playback_)
        playback_->stop();
    playback_.reset();
    stopFrameStream();
}

void BusMediaPipeline::stopFrameStream()
{
    if (!role_.frameStream || !frameStreamOpen_)
        return;
    frameStreamOpen_ = false;
    platform::console(QString::fromUtf8(role_.frameStream->taskCancelledLine));
    // Sent at once, so it reaches the frame processor before the stream a later load opens.
    services_.frameProcessor.stopFrameStream(role_.frameStream->id);
}

void BusMediaPipeline::clear()
{
    releaseMedia();
    fileAccess_.reset();
    fields_.videoTexture = nullptr;
    fields_.source = ContentSource::none();
    fields_.player = nullptr;
    fields_.image = QImage();
    fields_.isPlaying = false;
    fields_.currentTime = 0.0;
    fields_.duration = 0.0;
    fields_.audioTap = nullptr;
    fields_.mediaError = std::nullopt;
    if (fields_.itemVideoOutput)
        *fields_.itemVideoOutput = nullptr;
}

void BusMediaPipeline::cleanup()
{
    releaseMedia();
    fileAccess_.reset();
}

void BusMediaPipeline::takeOver(BusMediaPipeline& preview)
{
    const SharedPlayer taken = preview.fields_.player.get();
    // What this bus showed stops: its playback, its observers, and its player's sound.
    if (fields_.player.get() == taken)
        fields_.player = nullptr;
    if (playback_ == preview.playback_)
        playback_.reset();
    releaseMedia();
    fileAccess_.reset();

    binding_ = std::move(preview.binding_);
    playback_ = std::move(preview.playback_);
    timeObserver_ = std::move(preview.timeObserver_);
    endOfItem_ = std::move(preview.endOfItem_);
    status_ = std::move(preview.status_);
    timeFilter_ = std::exchange(preview.timeFilter_, {});
    ended_ = std::exchange(preview.ended_, false);
    fileAccess_ = std::exchange(preview.fileAccess_, std::nullopt);

    fields_.source = preview.fields_.source.get();
    fields_.player = taken;
    // Preview does not listen to its media; program does, for its meters and its mix.
    if (auto tap = preview.fields_.audioTap.get())
        fields_.audioTap = std::move(tap);
    else
        fields_.audioTap
            = role_.tapsAudio && taken ? std::make_shared<video::PlayerAudioTap>(taken) : nullptr;
    fields_.image = preview.fields_.image.get();
    fields_.duration = preview.fields_.duration.get();
    fields_.currentTime = preview.fields_.currentTime.get();
    fields_.isPlaying = preview.fields_.isPlaying.get();
    fields_.aspect = preview.fields_.aspect.get();
    fields_.loopEnabled = preview.fields_.loopEnabled.get();
    fields_.muted = preview.fields_.muted.get();
    fields_.rate = preview.fields_.rate.get();
    fields_.volume = preview.fields_.volume.get();
    fields_.mediaError = preview.fields_.mediaError.get();
    // The moved media reports to this bus from now on, and reaches the director as its source.
    if (binding_) {
        binding_->bus = this;
        binding_->directorSourceID = directorSourceID();
    }
    if (fields_.itemVideoOutput)
        *fields_.itemVideoOutput = playback_ && taken ? taken->videoOutput() : nullptr;
    if (playback_)
        playback_->setEffectRunner(effectRunner_);

    preview.fields_.source = ContentSource::none();
    preview.fields_.player = nullptr;
    preview.fields_.audioTap = nullptr;
    preview.fields_.image = QImage();
    preview.fields_.isPlaying = false;
    preview.fields_.currentTime = 0.0;
    preview.fields_.duration = 0.0;
    preview.fields_.mediaError = std::nullopt;
    // The moved playback keeps its pictures; only the preview's frame stream ends.
    preview.stopFrameStream();
}

// MARK: - Transport and time

bool BusMediaPipeline::acceptsTransport() const
{
    if (role_.acceptsTransport && !role_.acceptsTransport())
        return false;
    return fields_.source->asMedia() && fields_.player.get();
}

bool BusMediaPipeline::holds(const Binding* binding, const SharedPlayer& player) const
{
    return binding && binding_.get() == binding && fields_.player.get() == player;
}

void BusMediaPipeline::applyRateAndVolume(platform::MediaPlayer& player) const
{
    player.setVolume(fields_.muted.get() ? 0.0f : fields_.volume.get());
    player.setRate(fields_.rate.get());
}

void BusMediaPipeline::play()
{
    if (!acceptsTransport())
        return;
    const SharedPlayer player = fields_.player.get();
    // A clip that played to its end starts again from the start.
    if (ended_) {
        ended_ = false;
        player->seek(platform::MediaTime::zero());
        timeFilter_.restartFromZero(services_.hostClock.nowSeconds(), fields_.rate.get());
        fields_.currentTime = 0.0;
    }
    applyRateAndVolume(*player);
    if (playback_)
        playback_->notifyPlaybackResumed();
    if (!timeObserver_ && binding_)
        attachTimeObserver(player);
    fields_.isPlaying = true;
}

void BusMediaPipeline::pause()
{
    if (!acceptsTransport())
        return;
    fields_.player.get()->pause();
    fields_.isPlaying = false;
}

void BusMediaPipeline::seek(double seconds)
{
    if (!acceptsTransport())
        return;
    const SharedPlayer player = fields_.player.get();
    // A time past the end would leave the bus waiting for a position the player never reports.
    const double duration = fields_.duration.get();
    seconds = std::max(0.0, duration > 0 ? std::min(seconds, duration) : seconds);
    const bool wasPlaying = player->rate() > 0 || fields_.isPlaying.get();
    ended_ = false;
    timeFilter_.beginSeek(seconds, services_.hostClock.nowSeconds(), fields_.rate.get());
    fields_.currentTime = seconds;
    player->seek(platform::MediaTime::fromSeconds(seconds, 600),
        [weakBinding = std::weak_ptr<Binding>(binding_),
            weakPlayer = std::weak_ptr<platform::MediaPlayer>(player), wasPlaying](bool finished) {
            const auto binding = weakBinding.lock();
            const auto player = weakPlayer.lock();
            // A seek of a player that has left every bus restarts nothing; a taken one completes on program.
            if (!binding || !player || !binding->bus->holds(binding.get(), player))
                return;
            BusMediaPipeline& bus = *binding->bus;
            bus.timeFilter_.completeSeek(bus.services_.hostClock.nowSeconds());
            if (bus.playback_)
                bus.playback_->notifyPlaybackResumed();
            if (finished && wasPlaying) {
                bus.applyRateAndVolume(*player);
                bus.fields_.isPlaying = true;
            }
        });
}

void BusMediaPipeline::step(double deltaSeconds)
{
    if (!acceptsTransport())
        return;
    // From a seek still under way, not from where the player was before it.
    const double now = timeFilter_.seekTarget().value_or(fields_.player.get()->currentTime().seconds());
    seek(std::max(0.0, now + deltaSeconds));
}

void BusMediaPipeline::handleEndOfItem(const SharedPlayer& player)
{
    if (fields_.loopEnabled.get()) {
        // The restart keeps the bus rate, and the published time follows it back to the start.
        player->seek(platform::MediaTime::zero());
        player->setRate(fields_.rate.get());
        timeFilter_.restartFromZero(services_.hostClock.nowSeconds(), fields_.rate.get());
        fields_.currentTime = 0.0;
        return;
    }
    ended_ = true;
    fields_.isPlaying = false;
}

void BusMediaPipeline::removeTimeObserver()
{
    if (!timeObserver_)
        return;
    platform::console(QString::fromUtf8(role_.timeObserverRemovedLine));
    timeObserver_.reset();
}

void BusMediaPipeline::attachTimeObserver(const SharedPlayer& player)
{
    removeTimeObserver();
    timeObserver_ = std::make_unique<platform::PlayerTimeObserver>(player,
        std::chrono::nanoseconds(std::int64_t(std::llround(timeObserverIntervalSeconds * 1e9))),
        services_.scheduler, [weak = std::weak_ptr<Binding>(binding_)](platform::MediaTime time) {
            if (const auto binding = weak.lock())
                binding->bus->updateTime(time.seconds());
        });
}

void BusMediaPipeline::updateTime(double seconds)
{
    if (timeFilter_.accept(seconds, services_.hostClock.nowSeconds(), fields_.isPlaying.get()))
        fields_.currentTime = seconds;
}

// MARK: - Effects and textures

void BusMediaPipeline::refreshEffects()
{
    effectRunner_->setChain(role_.chain());
    if (playback_) {
        playback_->setEffectRunner(effectRunner_);
        playback_->captureNextFrame();
    }
}

bool BusMediaPipeline::captureNextFrame()
{
    if (!playback_)
        return false;
    playback_->captureNextFrame();
    return true;
}

platform::SharedTexture BusMediaPipeline::texture() const
{
    if (playback_) {
        if (auto texture = playback_->latestTexture())
            return texture;
    }
    return fields_.videoTexture.get();
}

std::function<platform::SharedTexture()> BusMediaPipeline::liveTexture() const
{
    if (!playback_)
        return {};
    return [slot = playback_->latestTextureSlot()] { return slot->load(); };
}

} // namespace tessaroy::production
