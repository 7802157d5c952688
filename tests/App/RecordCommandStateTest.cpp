/*
 * Checks the rule that turns a situation of project, production, program and recorder into the
 * record command's title, enabled flag and tooltip. A table of named situations goes through
 * RecordCommandState::of, and the result is compared as one whole value, so a wrong tooltip fails
 * as surely as a wrong enabled flag. No application, window or event loop takes part, so the rule
 * is tested by itself.
 */
#include "App/RecordCommandState.h"

#include <gtest/gtest.h>

using tessaroy::app::RecordCommandState;

TEST(RecordCommandState, StartsOnlyWhenAProductionCanRecordAndAlwaysStopsARecording)
{
    using Situation = RecordCommandState::Situation;
    struct Case {
        const char* name;
        Situation situation;
        bool enabled;
        const char* title;
        const char* toolTip;
    };
    // Fields a row leaves out keep their defaults. The "ready" row depends on recorderBuilt
    // starting out true, and only the last row turns it off.
    const Case cases[] = {
        {"no project", {}, false, "Start Recording", "Open a project to record its program."},
        {"project open, production starting", {.projectOpen = true, .programActive = true}, false,
            "Start Recording", "The production is starting: record once it runs."},
        {"project open, production failed to start", {.projectOpen = true, .productionFailed = true}, false,
            "Start Recording", "The production couldn’t start: press Retry in the window to record."},
        {"nothing on program", {.projectOpen = true, .productionRunning = true}, false, "Start Recording",
            "Put a source on program to record it."},
        {"ready", {.projectOpen = true, .productionRunning = true, .programActive = true}, true,
            "Start Recording", ""},
        {"recording with program empty", {.projectOpen = true, .productionRunning = true, .recording = true},
            true, "Stop Recording", ""},
        {"recording normal",
            {.projectOpen = true, .productionRunning = true, .recording = true, .programActive = true}, true,
            "Stop Recording", ""},
        {"recording while the production goes", {.projectOpen = true, .recording = true}, true,
            "Stop Recording", ""},
        {"no recorder",
            {.recorderBuilt = false, .projectOpen = true, .productionRunning = true, .programActive = true},
            false, "Start Recording", "Records the program output to a movie file. Not available yet."},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        // The texts are decoded as UTF-8 because some hold a typographic apostrophe.
        EXPECT_EQ(RecordCommandState::of(one.situation),
            (RecordCommandState {QString::fromUtf8(one.title), one.enabled, QString::fromUtf8(one.toolTip)}));
    }
}
