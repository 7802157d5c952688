// The strip that shows a studio set being built in steps: "Building the studio set: N objects to
// go" over a bar of the objects built, shown while any are left and gone once the set stands.
// The stage outlives it. Main thread only.
#pragma once

#include "Platform/Observe/Subscription.h"
#include "Views/Shell/ProgressStrip.h"

namespace tessaroy::studio {
class VirtualStudioManager;
}

namespace tessaroy::views {

class StudioBuildStrip : public ProgressStrip {
    Q_OBJECT
public:
    explicit StudioBuildStrip(studio::VirtualStudioManager& stage, QWidget* parent = nullptr);

private:
    void follow(qsizetype stillToBuild);

    platform::Subscription m_subscription;
    // The objects of the build under way, counted when it is first seen.
    qsizetype m_total = 0;
};

} // namespace tessaroy::views
