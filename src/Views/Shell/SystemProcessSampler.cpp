/*
 * Asks the kernel anew on each call and keeps nothing in between, so a failed reading doesn't
 * affect the next.
 */
#include "Views/Shell/SystemProcessSampler.h"

#include <QFile>

#include <sys/resource.h>
#include <unistd.h>

namespace tessaroy::views {

std::optional<double> SystemProcessSampler::cpuSeconds()
{
    rusage usage {};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return std::nullopt;
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    // RUSAGE_SELF covers all the process's threads, so the sum can outrun the clock: two busy
    // threads add about 2 seconds per second.
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::optional<std::uint64_t> SystemProcessSampler::residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return std::nullopt;
    // "size resident shared text lib data dt", in pages.
    const QList<QByteArray> fields = statm.readLine().simplified().split(' ');
    bool ok = false;
    // With fewer than two fields ok stays false, so a short line gives no reading instead of 0
    // bytes.
    const qulonglong pages = fields.size() > 1 ? fields[1].toULongLong(&ok) : 0;
    const long pageBytes = sysconf(_SC_PAGESIZE);
    if (!ok || pageBytes <= 0)
        return std::nullopt;
    return pages * static_cast<std::uint64_t>(pageBytes);
}

} // namespace tessaroy::views
