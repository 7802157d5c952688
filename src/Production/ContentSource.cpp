/*
 * Wraps the possible contents of a bus in one variant and derives their names from it. The
 * factories fill the variant, the as... accessors pick the case, and id, on which equality rests,
 * is built anew at each call. Kind is the variant's index cast to an enum, so both lists must keep
 * the same order.
 */
#include "Production/ContentSource.h"

#include "Devices/CameraFeed.h"
#include "Platform/Media/MediaPlayer.h"
#include "Studio/VirtualCamera.h"

namespace tessaroy::production {

namespace {

QString canonical(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// One player object gives one text for its life; two live players never share one.
QString playerDescription(const platform::MediaPlayer* player)
{
    // Media may come without a player; its id then ends in "-nil".
    if (!player)
        return QStringLiteral("nil");
    // The text is the object's address in hex: a player at address 8000 reads MediaPlayer(0x1f40).
    return QStringLiteral("MediaPlayer(0x%1)").arg(quintptr(player), 0, 16);
}

} // namespace

ContentSource ContentSource::camera(std::shared_ptr<devices::CameraFeed> feed)
{
    ContentSource source;
    source.value_ = Camera {std::move(feed)};
    return source;
}

ContentSource ContentSource::media(media::MediaFile file, std::shared_ptr<platform::MediaPlayer> player)
{
    ContentSource source;
    source.value_ = Media {std::move(file), std::move(player)};
    return source;
}

ContentSource ContentSource::virtualCamera(std::shared_ptr<studio::VirtualCamera> camera)
{
    ContentSource source;
    source.value_ = VirtualCamera {std::move(camera)};
    return source;
}

QString ContentSource::id() const
{
    // Camera and virtual camera sources must hold an object, since it is read here without a
    // check.
    if (const auto* camera = asCamera())
        return QStringLiteral("camera-") + canonical(camera->feed->id);
    // The player is part of the id, so the same file in two players counts as two sources.
    if (const auto* media = asMedia())
        return QStringLiteral("media-") + canonical(media->file.id) + QStringLiteral("-")
            + playerDescription(media->player.get());
    if (const auto* virtualCamera = asVirtualCamera())
        return QStringLiteral("virtual-") + canonical(virtualCamera->camera->id);
    return QStringLiteral("none");
}

bool ContentSource::representsProgramSwitch(const ContentSource& previous) const
{
    // Going from nothing to camera A, or from A to nothing, is no switch; A to B is one, and A to
    // A is not.
    if (previous.isNone() || isNone())
        return false;
    return previous != *this;
}

QString ContentSource::description() const
{
    if (const auto* camera = asCamera())
        return QStringLiteral("camera(%1)").arg(QString::fromStdString(camera->feed->device().displayName));
    if (const auto* media = asMedia())
        return QStringLiteral("media(%1, player: %2)")
            .arg(media->file.name, playerDescription(media->player.get()));
    if (const auto* virtualCamera = asVirtualCamera())
        return QStringLiteral("virtual(%1)").arg(virtualCamera->camera->name.get());
    return QStringLiteral("none");
}

QString ContentSource::displayName() const
{
    if (const auto* camera = asCamera())
        return QString::fromStdString(camera->feed->device().displayName);
    if (const auto* media = asMedia())
        return media->file.name;
    if (const auto* virtualCamera = asVirtualCamera())
        return virtualCamera->camera->name.get();
    return QStringLiteral("No Source");
}

} // namespace tessaroy::production
