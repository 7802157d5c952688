// The values of one main window that its views share and that are no part of the project: the
// production mode, the two sheet flags, the RTMP form (server, key, platform), the selected
// sources tab, the import request and the window's media list, and whether the window still holds
// its animations back (until a moment after its production is wired). They survive switching
// between live and virtual mode; nothing here is stored, so the stream key never reaches a file.
// Owned by the window's root view; main thread only.
#pragma once

#include "Media/MediaFile.h"
#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"
#include "Views/Main/ProductionMode.h"
#include "Views/Main/StreamingPlatformPreset.h"

#include <QList>
#include <QString>

namespace tessaroy::views {

class MainWindowState final : public platform::ObservableObject {
public:
    enum SourcesTab { cameras = 0, mediaTab = 1, virtualTab = 2, effects = 3 };

    platform::Published<ProductionMode> productionMode {this, ProductionMode::live};
    platform::Published<bool> showingStudioSelector {this, false};
    platform::Published<bool> showingVirtualCameraDemo {this, false};
    platform::Published<QString> rtmpURL {
        this, StreamingPlatformPreset::ingestURL(StreamingPlatformPreset::twitch).value_or(QString())};
    platform::Published<QString> streamKey {this, QString()};
    platform::Published<QString> selectedPlatform {this, StreamingPlatformPreset::twitch};
    platform::Published<int> selectedTab {this, cameras};
    platform::Published<bool> showingFilePicker {this, false};
    platform::Published<QList<media::MediaFile>> mediaFiles {this, {}};
    platform::Published<bool> suppressInitialAnimations {this, true};

    bool animationsAllowed() const { return !suppressInitialAnimations.get(); }
};

} // namespace tessaroy::views
