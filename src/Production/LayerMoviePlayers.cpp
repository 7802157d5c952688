#include "Production/LayerMoviePlayers.h"

namespace tessaroy::production {

namespace {

// A tenth of a second waits for a mixer that does not read; one that reads leaves at most two blocks of
// the engine's, enough for the jitter between the player's pace and its own.
constexpr std::size_t soundCapacityFrames = 4800;
constexpr std::size_t soundSlackFrames = 2048;
// One mix block: the player's paced writes of a few hundred frames never leave a block short.
constexpr std::size_t soundCushionFrames = 1024;

} // namespace

LayerMoviePlayers::LayerMoviePlayers(std::shared_ptr<platform::Device> device,
    const platform::HostClock& hostClock, video::PlaybackEnvironment environment)
    : device_(std::move(device))
    , hostClock_(&hostClock)
    , environment_(environment)
{
}

LayerMoviePlayers::~LayerMoviePlayers() = default;

LayerMoviePlayers::Movie::~Movie()
{
    if (playback)
        playback->stop();
}

platform::SharedTexture LayerMoviePlayers::picture(const QUuid& layerID, const media::MediaFile& file)
{
    auto found = movies_.find(layerID);
    if (found == movies_.end() || found->second.url != file.url) {
        if (found != movies_.end())
            movies_.erase(found);
        found = movies_.emplace(layerID, started(file.url)).first;
    }
    const Movie& movie = found->second;
    return movie.playback ? movie.playback->latestTexture() : nullptr;
}

LayerMoviePlayers::Movie LayerMoviePlayers::started(const QUrl& url) const
{
    Movie movie;
    movie.url = url;
    if (!url.isLocalFile())
        return movie;
    movie.sound = std::make_shared<platform::AudioFrameFifo>(soundCapacityFrames, soundSlackFrames, soundCushionFrames);
    movie.player
        = std::make_shared<platform::MediaPlayer>(url.toLocalFile().toStdString(), movie.sound, *hostClock_);
    movie.player->setLoops(true);
    movie.tap = std::make_shared<video::PlayerAudioTap>(movie.player);
    movie.playback = video::PlayerTexturePlayback::make(
        movie.player, movie.player->videoOutput(), device_, environment_);
    if (movie.playback)
        movie.playback->start();
    movie.player->play();
    return movie;
}

void LayerMoviePlayers::keepOnly(const std::set<QUuid>& layerIDs)
{
    std::erase_if(movies_, [&](const auto& entry) { return !layerIDs.contains(entry.first); });
}

std::shared_ptr<platform::AudioFrameFifo> LayerMoviePlayers::sound(const QUuid& layerID) const
{
    const auto found = movies_.find(layerID);
    return found == movies_.end() ? nullptr : found->second.sound;
}

std::shared_ptr<video::PlayerAudioTap> LayerMoviePlayers::audioTap(const QUuid& layerID) const
{
    const auto found = movies_.find(layerID);
    return found == movies_.end() ? nullptr : found->second.tap;
}

std::shared_ptr<platform::MediaPlayer> LayerMoviePlayers::player(const QUuid& layerID) const
{
    const auto found = movies_.find(layerID);
    return found == movies_.end() ? nullptr : found->second.player;
}

} // namespace tessaroy::production
