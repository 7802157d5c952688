// The stream of a window whose production was built without streaming: it never publishes, and a
// start fails with a text saying so. Main thread only.
#pragma once

#include "Production/StreamingViewModelInterface.h"

namespace tessaroy::views {

class UnavailableStreaming final : public production::StreamingViewModelInterface {
public:
    static inline const QString unavailableText = QStringLiteral("Live streaming is not available in this build.");

    QCoro::Task<std::expected<void, QString>> start(QString rtmpURL, QString streamKey) override;
    QCoro::Task<void> stop() override;
    void applyAudioSourceChange() override { }
    void bindToProgramManager(production::PreviewProgramManager&) override { }
    void bindToLayerManager(production::LayerStackManager&) override { }
    void bindToProductionManager(production::UnifiedProductionManager&) override { }
};

} // namespace tessaroy::views
