// What one switcher bus shows: a live camera, a media file with the player that plays it, a camera of
// the virtual stage, or nothing. Its `id` names the source to the switcher and the automatic director
// ("camera-" + feed id, "media-" + file id + "-" + player description or "nil", "virtual-" + camera id,
// "none"); two sources are equal when their ids are. A copy shares the feed, player and camera objects.
// A value; built and read on the main thread (it shares main-thread objects).
#pragma once

#include "Media/MediaFile.h"

#include <QString>

#include <memory>
#include <variant>

namespace tessaroy::devices {
class CameraFeed;
}
namespace tessaroy::platform {
class MediaPlayer;
}
namespace tessaroy::studio {
class VirtualCamera;
}

namespace tessaroy::production {

class ContentSource {
public:
    struct Camera {
        std::shared_ptr<devices::CameraFeed> feed;
    };
    struct Media {
        media::MediaFile file;
        std::shared_ptr<platform::MediaPlayer> player;
    };
    struct VirtualCamera {
        std::shared_ptr<studio::VirtualCamera> camera;
    };
    struct None { };
    enum class Kind { camera, media, virtualCamera, none };

    ContentSource() = default;
    static ContentSource camera(std::shared_ptr<devices::CameraFeed> feed);
    static ContentSource media(
        media::MediaFile file, std::shared_ptr<platform::MediaPlayer> player = nullptr);
    static ContentSource virtualCamera(std::shared_ptr<studio::VirtualCamera> camera);
    static ContentSource none() { return {}; }

    Kind kind() const { return Kind(value_.index()); }
    bool isNone() const { return kind() == Kind::none; }
    const Camera* asCamera() const { return std::get_if<Camera>(&value_); }
    const Media* asMedia() const { return std::get_if<Media>(&value_); }
    const VirtualCamera* asVirtualCamera() const { return std::get_if<VirtualCamera>(&value_); }

    QString id() const;
    bool operator==(const ContentSource& other) const { return id() == other.id(); }
    // Asked of the source about to go on program: true when it replaces a different, non-empty one.
    bool representsProgramSwitch(const ContentSource& previous) const;
    // The case and its payload, for log lines.
    QString description() const;
    // The camera's display name, the file's name, the virtual camera's current name, or "No Source".
    QString displayName() const;

private:
    std::variant<Camera, Media, VirtualCamera, None> value_ {None {}};
};

} // namespace tessaroy::production
