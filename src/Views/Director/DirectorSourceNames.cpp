/*
 * Resolves a source id to a readable name, trying the director's current camera names, then the
 * names remembered from the buses, then the kind given by the id's prefix.
 */
#include "Views/Director/DirectorSourceNames.h"

#include "Director/AIEngineerState.h"
#include "Production/ContentSource.h"

namespace tessaroy::views {

DirectorSourceNames::DirectorSourceNames(
    const director::AIEngineerState& state, QList<Bus*> buses, QObject* parent)
    : QObject(parent)
    , state_(state)
{
    for (Bus* bus : buses) {
        // Learns what the bus shows now, since the connection below only reports later changes.
        remember(bus->get());
        subscriptions_ += bus->didChange.connect(
            this, [this](const production::ContentSource& source) { remember(source); });
    }
}

void DirectorSourceNames::remember(const production::ContentSource& source)
{
    // A source seen again under another name replaces the remembered one.
    if (!source.isNone())
        seen_.insert(source.id(), source.displayName());
}

QString DirectorSourceNames::nameOf(const QString& sourceID) const
{
    for (const director::CameraConfig& camera : state_.cameraConfigs.get()) {
        if (camera.sourceID == sourceID && !camera.name.isEmpty())
            return camera.name;
    }
    // An empty remembered name counts as unknown and falls through to the kind.
    if (const QString seen = seen_.value(sourceID); !seen.isEmpty())
        return seen;
    if (sourceID.startsWith(u"camera-"))
        return tr("Camera");
    if (sourceID.startsWith(u"media-"))
        return tr("Clip");
    if (sourceID.startsWith(u"virtual-"))
        return tr("Virtual Camera");
    if (sourceID == u"microphone")
        return tr("Microphone");
    // An id that matches none of the forms above is returned unchanged.
    return sourceID;
}

} // namespace tessaroy::views
