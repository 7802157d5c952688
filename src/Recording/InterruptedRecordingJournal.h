// The recordings under way, kept in a small file so that a start after a crash finds the recordings
// that never finished: a recording is entered when it starts and leaves when its stop is over. The
// file is written atomically as a JSON array of paths (the older form, one path a line, is still
// read); a missing or unreadable one holds nothing, and so does anything but a regular file of at
// most maximumBytes (said on the console). Main thread; owned by the recording service.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace tessaroy::recording {

class InterruptedRecordingJournal {
public:
    // Room for thousands of paths where a few recordings run at once.
    static constexpr std::int64_t maximumBytes = 1 << 20;

    // Empty `path`: nothing is kept.
    explicit InterruptedRecordingJournal(QString path);

    void add(const QString& recordingPath);
    void remove(const QString& recordingPath);
    QStringList entries() const;

private:
    void write(const QStringList& entries) const;

    const QString path_;
};

} // namespace tessaroy::recording
