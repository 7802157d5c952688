// The fuzz targets: one per entry point of outside input, each a plain function of bytes that
// feeds them in as that entry point receives them and checks the oracles beyond "no crash".
// Run over a saved corpus plus seeded mutations as a test, and coverage-guided by `make fuzz`.
// Main thread of a Qt application; a target may spin the event loop.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tessaroy::fuzz {

using Bytes = std::span<const std::uint8_t>;

struct FuzzTarget {
    std::string_view name; // also the corpus folder's name
    void (*run)(Bytes input);
    // Seeded mutations the test runs after the corpus: fewer for targets that open files.
    int mutations;
};

const std::vector<FuzzTarget>& fuzzTargets();
const FuzzTarget* findFuzzTarget(std::string_view name);

void fuzzCameraFrame(Bytes input);
void fuzzProjectRecord(Bytes input);
void fuzzMediaReferences(Bytes input);
void fuzzRecentProjects(Bytes input);
void fuzzSnapshotName(Bytes input);
void fuzzSignInLink(Bytes input);
void fuzzAccountServiceAnswer(Bytes input);
void fuzzMediaFile(Bytes input);
void fuzzOSCMessage(Bytes input);
void fuzzMIDIBytes(Bytes input);
void fuzzOutputPresets(Bytes input);
void fuzzViscaReply(Bytes input);
void fuzzStudioRecord(Bytes input);
void fuzzProductionRecord(Bytes input);
void fuzzProjectBundle(Bytes input);
void fuzzRecordingJournal(Bytes input);
void fuzzStoredSettings(Bytes input);
void fuzzRtmpServerReply(Bytes input);

} // namespace tessaroy::fuzz
