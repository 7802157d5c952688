/*
 * Keeps one table that ties a target's name to its function and its number of mutations, and finds
 * an entry in it by name. The table is built on the first call and then stays unchanged until the
 * program exits, so references and pointers into it can be kept.
 */
#include "Targets/FuzzTargets.h"

#include <algorithm>

namespace tessaroy::fuzz {

const std::vector<FuzzTarget>& fuzzTargets()
{
    static const std::vector<FuzzTarget> targets {
        {"camera-frame", fuzzCameraFrame, 4000},
        {"project-record", fuzzProjectRecord, 3000},
        {"media-references", fuzzMediaReferences, 2000},
        {"recent-projects", fuzzRecentProjects, 400},
        {"snapshot-name", fuzzSnapshotName, 5000},
        {"sign-in-link", fuzzSignInLink, 5000},
        {"account-service-answer", fuzzAccountServiceAnswer, 300},
        {"media-file", fuzzMediaFile, 40},
        {"osc-message", fuzzOSCMessage, 300},
        {"midi-bytes", fuzzMIDIBytes, 1000},
        {"output-presets", fuzzOutputPresets, 300},
        {"visca-reply", fuzzViscaReply, 500},
        {"studio-record", fuzzStudioRecord, 3000},
        {"production-record", fuzzProductionRecord, 3000},
        {"project-bundle", fuzzProjectBundle, 60},
        {"recording-journal", fuzzRecordingJournal, 1000},
        {"stored-settings", fuzzStoredSettings, 500},
        {"rtmp-server-reply", fuzzRtmpServerReply, 40},
    };
    return targets;
}

const FuzzTarget* findFuzzTarget(std::string_view name)
{
    // The match is exact, case included, and a name not in the table gives null, so the result
    // needs a check before use.
    const auto& targets = fuzzTargets();
    const auto found = std::ranges::find(targets, name, &FuzzTarget::name);
    return found == targets.end() ? nullptr : &*found;
}

} // namespace tessaroy::fuzz
