// Where a publish stands, as the streaming engine reports it: the state, when the connection and
// the publishing began, what was handed to the RTMP client and the measured rates. A plain value;
// any thread.
#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace tessaroy::streaming {

struct StreamingStatus {
    class State {
    public:
        // stalled: published, but the connection has taken nothing for a while; media still go
        // to the client, which drops what it cannot hold.
        enum class Case { disconnected, connecting, connected, publishing, stalled, reconnecting, error };

        State(Case kind = Case::disconnected)
            : case_(kind)
        {
        }
        // Says why a start, the running stream or the reconnection failed.
        static State error(QString message) { return State(Case::error, std::move(message)); }

        Case kind() const { return case_; }
        // Empty for every case but error.
        const QString& message() const { return message_; }

        // The same case and, for error, the same message (letter case included).
        friend bool operator==(const State& a, const State& b)
        {
            return a.case_ == b.case_ && a.message_ == b.message_;
        }

    private:
        State(Case kind, QString message)
            : case_(kind)
            , message_(std::move(message))
        {
        }

        Case case_;
        QString message_;
    };

    State state;
    std::optional<QDateTime> connectionTime;
    std::optional<QDateTime> publishingTime;
    std::int64_t bytesPublished = 0;
    std::int64_t framesPublished = 0;
    std::int64_t audioBuffersPublished = 0;
    double currentBitrate = 0.0; // bits per second over the last measuring interval
    double averageBitrate = 0.0; // bits per second, smoothed
    double connectionQuality = 0.0; // 0 to 1

    static const StreamingStatus& disconnected();
};

} // namespace tessaroy::streaming
