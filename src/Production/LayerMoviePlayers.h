// The players of one bus's movie layers: each media layer whose file is a movie gets its own player the
// first time the bus shows it, looping from the end to the start for as long as the layer is shown,
// independent of the bus's transport, and a playback that turns its pictures into BGRA textures on the
// display ticks; the player goes when the layer is no longer shown or shows another file. The layer's
// picture is the playback's newest texture (none until the first picture, and none for a file that
// cannot be played, so the layer stays transparent). A player's sound never goes to a device: it goes
// into the layer's fifo (`sound`), heard only where the owner has the audio engine mix it, and its audio
// tap sees it before any gain, for the layer's meter.
//
// Owned by the bus's composition sources; main thread only. The host clock must outlive it.
#pragma once

#include "Media/MediaFile.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Media/MediaPlayer.h"
#include "Platform/Time/HostClock.h"
#include "Video/PlaybackEnvironment.h"
#include "Video/PlayerAudioTap.h"
#include "Video/PlayerTexturePlayback.h"

#include <QUrl>
#include <QUuid>

#include <cstddef>
#include <map>
#include <memory>
#include <set>

namespace tessaroy::production {

class LayerMoviePlayers {
public:
    LayerMoviePlayers(std::shared_ptr<platform::Device> device, const platform::HostClock& hostClock,
        video::PlaybackEnvironment environment);
    ~LayerMoviePlayers();
    LayerMoviePlayers(LayerMoviePlayers&&) = default;
    LayerMoviePlayers(const LayerMoviePlayers&) = delete;
    LayerMoviePlayers& operator=(const LayerMoviePlayers&) = delete;

    // The newest picture of the layer's movie; starts the layer's player when it has none for this file.
    platform::SharedTexture picture(const QUuid& layerID, const media::MediaFile& file);
    // Lets the players of every other layer go.
    void keepOnly(const std::set<QUuid>& layerIDs);

    // Where the layer's player writes its sound, or null.
    std::shared_ptr<platform::AudioFrameFifo> sound(const QUuid& layerID) const;
    // The tap on the layer's player, or null.
    std::shared_ptr<video::PlayerAudioTap> audioTap(const QUuid& layerID) const;

    std::size_t playerCount() const { return movies_.size(); }
    // The layer's player, or null.
    std::shared_ptr<platform::MediaPlayer> player(const QUuid& layerID) const;

private:
    struct Movie {
        QUrl url;
        std::shared_ptr<platform::MediaPlayer> player;
        std::shared_ptr<video::PlayerTexturePlayback> playback;
        std::shared_ptr<video::PlayerAudioTap> tap;
        std::shared_ptr<platform::AudioFrameFifo> sound;
        Movie() = default;
        Movie(Movie&&) = default;
        Movie& operator=(Movie&&) = default;
        ~Movie();
    };
    Movie started(const QUrl& url) const;

    std::shared_ptr<platform::Device> device_;
    const platform::HostClock* hostClock_;
    video::PlaybackEnvironment environment_;
    std::map<QUuid, Movie> movies_;
};

} // namespace tessaroy::production
