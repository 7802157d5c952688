// What can end or refuse a recording, as values with the sentence the user reads. Plain value type.
#pragma once

#include <string_view>

namespace tessaroy::recording {

// Serves as the error side of the std::expected results in this folder, so each value is a reason
// and none means success. A value added here needs its own case in recordingErrorText, or the user
// reads only the general sentence at its end.
enum class RecordingError {
    notRecording,
    stillFinishing,
    missingURL,
    cannotCreateFolder,
    cannotReplaceFile,
    cannotCreateFile,
    encoderFailed,
    noFramesReceived,
    diskFull,
    fileMissing,
    writeFailed,
    finalizeFailed,
};

// The views point into string literals, which live as long as the program, so a caller may keep
// them without copying.
constexpr std::string_view recordingErrorText(RecordingError error)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a new value that has no sentence yet.
    switch (error) {
    case RecordingError::notRecording:
        return "No recording is running.";
    case RecordingError::stillFinishing:
        return "The last recording is still being finished.";
    case RecordingError::missingURL:
        return "No file was chosen for the recording.";
    case RecordingError::cannotCreateFolder:
        return "The folder for the recording could not be created.";
    case RecordingError::cannotReplaceFile:
        return "The existing file could not be replaced.";
    case RecordingError::cannotCreateFile:
        return "The recording file could not be created.";
    case RecordingError::encoderFailed:
        return "The program could not be encoded.";
    case RecordingError::noFramesReceived:
        return "No program picture reached the recorder, so no file was written.";
    case RecordingError::diskFull:
        return "The disk is full. The recording was stopped; what was written so far is kept.";
    case RecordingError::fileMissing:
        return "The recording file is gone: its folder was removed or renamed while recording.";
    case RecordingError::writeFailed:
        return "The recording file could not be written. The recording was stopped; what was written so far is kept.";
    case RecordingError::finalizeFailed:
        return "The recording could not be finished.";
    }
    // Reached only by a value outside the enumerators, for example one cast from an integer.
    return "Unknown recording error.";
}

} // namespace tessaroy::recording
