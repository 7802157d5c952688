/*
 * Tests the situation in a fixed order and returns at the first case that applies, so the tooltip
 * names one obstacle even when several hold: with no project open, it says nothing of the
 * production or the program.
 */
#include "App/RecordCommandState.h"

namespace tessaroy::app {

namespace {

RecordCommandState unavailable(const QString& reason)
{
    return {QStringLiteral("Start Recording"), false, reason};
}

} // namespace

RecordCommandState RecordCommandState::of(const Situation& situation)
{
    if (situation.recording)
        return {QStringLiteral("Stop Recording"), true, {}};
    if (!situation.recorderBuilt)
        return unavailable(QStringLiteral("Records the program output to a movie file. Not available yet."));
    if (!situation.projectOpen)
        return unavailable(QStringLiteral("Open a project to record its program."));
    // Has to come before the plain not-running test, which would otherwise report a failed
    // production as starting.
    if (!situation.productionRunning && situation.productionFailed)
        return unavailable(
            QStringLiteral("The production couldn’t start: press Retry in the window to record."));
    if (!situation.productionRunning)
        return unavailable(QStringLiteral("The production is starting: record once it runs."));
    if (!situation.programActive)
        return unavailable(QStringLiteral("Put a source on program to record it."));
    return {QStringLiteral("Start Recording"), true, {}};
}

} // namespace tessaroy::app
