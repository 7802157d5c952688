// One PickColor request to the desktop portal (org.freedesktop.portal.Screenshot): it listens on the
// request's object path before asking, so the answer cannot be missed, and reports the picked sRGB
// colour, none when the user cancelled, or `portalFailed` when the portal refused or does not answer.
// Deletes itself after reporting. Main thread only.
#pragma once

#include "Platform/Ui/ScreenColorSampler.h"

#include <QObject>
#include <QVariantMap>

namespace tessaroy::platform {

class PortalColorRequest final : public QObject {
    Q_OBJECT
public:
    static void start(ScreenColorSampler::Completion completion);

private Q_SLOTS:
    void handleResponse(uint response, const QVariantMap& results);

private:
    explicit PortalColorRequest(ScreenColorSampler::Completion completion);
    void finish(ScreenColorSampler::Result result);

    ScreenColorSampler::Completion completion_;
    QString requestPath_;
};

} // namespace tessaroy::platform
