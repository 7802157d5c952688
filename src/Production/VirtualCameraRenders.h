// The renders of the stage's cameras for the buses: one frame source per distinct camera, shared
// by every bus that shows it, so a camera on preview and program is drawn once. A source runs
// while some bus shows its camera and rests otherwise, keeping its render thread, so a camera put
// on a bus again is drawn at once; a source whose camera left the stage goes. All at the program
// canvas's size. Owned by the production manager; main thread only; the stage must outlive it.
#pragma once

#include <QSize>
#include <QString>

#include <expected>
#include <map>
#include <memory>
#include <set>

namespace tessaroy::studio {
class VirtualCamera;
class VirtualCameraFrameSource;
class VirtualStudioManager;
} // namespace tessaroy::studio

namespace tessaroy::production {

class VirtualCameraRenders {
public:
    VirtualCameraRenders(studio::VirtualStudioManager& stage, QSize renderSize);
    ~VirtualCameraRenders();

    // `user` shows `camera` from now on, at most at the rate (and leaves the camera it showed);
    // fails, with the reason, when no offscreen GL context can be had.
    std::expected<studio::VirtualCameraFrameSource*, QString> show(
        const void* user, const std::shared_ptr<studio::VirtualCamera>& camera, double framesPerSecond);
    // `user` shows no camera any more.
    void leave(const void* user);

    QSize renderSize() const { return renderSize_; }
    // The source of the camera, none before a bus showed it.
    const studio::VirtualCameraFrameSource* sourceOf(const studio::VirtualCamera& camera) const;

private:
    struct Render {
        std::unique_ptr<studio::VirtualCameraFrameSource> source;
        std::set<const void*> users;
        double framesPerSecond = 0;
    };
    void rest(Render& render);

    studio::VirtualStudioManager& stage_;
    const QSize renderSize_;
    std::map<const studio::VirtualCamera*, Render> renders_;
};

} // namespace tessaroy::production
