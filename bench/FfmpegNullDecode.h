// The peer of the playback benchmarks: `ffmpeg -f null` decoding a whole file as a child process, timed
// once per benchmark iteration.
#pragma once

#include <benchmark/benchmark.h>

#include <QProcess>
#include <QString>

#include <chrono>

namespace bench {

// Seconds spent over all iterations, each handed to the benchmark as manual time.
inline double ffmpegNullDecodeSeconds(benchmark::State& state, const QString& path)
{
    double seconds = 0;
    for (auto _ : state) {
        QProcess ffmpeg;
        const auto start = std::chrono::steady_clock::now();
        ffmpeg.start(QStringLiteral("ffmpeg"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-threads"), QStringLiteral("0"),
                QStringLiteral("-i"), path, QStringLiteral("-an"), QStringLiteral("-f"),
                QStringLiteral("null"), QStringLiteral("-")});
        ffmpeg.waitForFinished(-1);
        const double elapsed
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
    }
    return seconds;
}

} // namespace bench
