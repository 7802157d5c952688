// Sends FFmpeg's own log lines (av_log) through our logger, with every stream key that is in use
// masked, so a server's or a protocol's message never carries a key into a log. Installed once per
// process by the first RTMP client; the keys are registered for the life of their publish.
// Any thread: FFmpeg logs from the sender threads.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace tessaroy::streaming {

class FfmpegLogRoute {
public:
    // Masks `secret` in FFmpeg's lines while the returned registration lives.
    class Registration {
    public:
        Registration() = default;
        explicit Registration(std::uint64_t id)
            : id_(id)
        {
        }
        Registration(Registration&& other) noexcept;
        Registration& operator=(Registration&& other) noexcept;
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        ~Registration();

    private:
        std::uint64_t id_ = 0;
    };

    // Keeps the error lines FFmpeg logs on this thread while it lives (masked like the rest), so a
    // caller can tell why a call failed where FFmpeg's code alone does not say. One per thread.
    class ErrorWatch {
    public:
        ErrorWatch();
        ~ErrorWatch();
        ErrorWatch(const ErrorWatch&) = delete;
        ErrorWatch& operator=(const ErrorWatch&) = delete;

        void note(QString line) { lines_.push_back(std::move(line)); }
        // The first line that holds `text` (letter case ignored), or an empty text.
        QString lineContaining(QStringView text) const;

    private:
        std::vector<QString> lines_;
    };

    static void install();
    [[nodiscard]] static Registration mask(const QString& secret);
    // `line` with every registered secret replaced; for the route and its tests.
    static QString masked(QString line);
};

} // namespace tessaroy::streaming
