// What the operator must know of the presets file, in the windows that show presets: what it held
// that could not be read or where an earlier build's presets stayed, and why the last change could
// not be written, with the marked presets lost at quitting. Wraps, also inside a long path, and
// carries the text as it is in its tooltip; hidden while there is nothing to say. The manager must outlive
// it. Main thread only.
#pragma once

#include "Output/OutputMappingManager.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <QLabel>

namespace tessaroy::views {

class PresetsFileNote final : public QLabel {
    Q_OBJECT
public:
    explicit PresetsFileNote(output::OutputMappingManager& mappingManager, QWidget* parent = nullptr);

    // The symbol and tooltip that mark a preset the presets file does not hold.
    static const char* unsavedSymbol() { return "exclamationmark.triangle.fill"; }
    static QString unsavedToolTip();

private:
    void showState();

    output::OutputMappingManager& mappingManager_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
