/*
 * Turns the stage's count of objects still to build into the done and total figures of the
 * inherited strip, keeping the total itself between changes.
 */
#include "Views/Shell/StudioBuildStrip.h"

#include "Studio/VirtualStudioManager.h"

namespace tessaroy::views {

StudioBuildStrip::StudioBuildStrip(studio::VirtualStudioManager& stage, QWidget* parent)
    : ProgressStrip(parent)
{
    setObjectName(QStringLiteral("studioBuildStrip"));
    m_subscription = stage.objectsStillToBuild.didChange.connect(
        this, [this](qsizetype stillToBuild) { follow(stillToBuild); });
    follow(stage.objectsStillToBuild.get());
}

void StudioBuildStrip::follow(qsizetype stillToBuild)
{
    if (stillToBuild <= 0) {
        // Forgetting the total lets the next build be counted afresh.
        m_total = 0;
        hide();
        return;
    }
    // The first step built its objects before the count was published.
    if (m_total == 0)
        m_total = stillToBuild + studio::VirtualStudioManager::objectsBuiltPerTurn;
    // A count that grows raises the total, so the done part can't go negative. If a turn built 10,
    // a first count of 90 would give 10 of 100, and a later 40 gives 60 of 100.
    m_total = std::max(m_total, stillToBuild);
    showProgress(stillToBuild == 1 ? tr("Building the studio set: 1 object to go")
                                   : tr("Building the studio set: %1 objects to go").arg(stillToBuild),
        m_total - stillToBuild, m_total);
}

} // namespace tessaroy::views
