// The recordings under way, kept in a small file so that a start after a crash finds the recordings
// that never finished: a recording is entered when it starts and leaves when its stop is over. The
// file is written atomically as a JSON array of paths (the older form, one path a line, is still
// read); a missing or unreadable one holds nothing. Main thread; owned by the recording service.
#pragma once

#include <QString>
#include <QStringList>

namespace tessaroy::recording {

class InterruptedRecordingJournal {
public:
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
