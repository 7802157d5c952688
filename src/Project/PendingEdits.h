// Edits of a document that are still being turned into its records off the main thread. Their
// encoder begins one per encode and ends it with its outcome; whatever must read the records as the
// operator left them (a save, a close, a quit) awaits `settled` first, so it neither writes nor skips
// a state older than the last edit. Main thread only.
#pragma once

#include "Platform/Runtime/Channel.h"
#include "Project/ProjectError.h"

#include <qcoro/qcorotask.h>

#include <expected>
#include <memory>
#include <vector>

namespace tessaroy::project {

class PendingEdits {
public:
    using Result = std::expected<void, ProjectError>;

    PendingEdits() = default;
    ~PendingEdits();
    PendingEdits(const PendingEdits&) = delete;
    PendingEdits& operator=(const PendingEdits&) = delete;

    void begin();
    // A failed encode's reason stands, and every settle reports it, until an encode ends well.
    void end(Result outcome);
    bool any() const { return m_running > 0; }
    // Once no encode runs: the outcome of the last one.
    QCoro::Task<Result> settled();

private:
    int m_running = 0;
    Result m_outcome;
    std::vector<std::shared_ptr<platform::Channel<Result>>> m_waiters;
};

} // namespace tessaroy::project
