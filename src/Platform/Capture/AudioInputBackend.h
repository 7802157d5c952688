// Where microphones come from: the current list and a signal when it changes. One real
// implementation (Qt Multimedia) and a fake for tests. Lives on the main thread, which emits the
// signal; audioInputs() may be called from any thread.
#pragma once

#include "Platform/Capture/AudioInputDescription.h"

#include <QObject>

#include <vector>

namespace tessaroy::platform {

class AudioInputBackend : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual std::vector<AudioInputDescription> audioInputs() const = 0;

Q_SIGNALS:
    void audioInputsChanged();
};

} // namespace tessaroy::platform
