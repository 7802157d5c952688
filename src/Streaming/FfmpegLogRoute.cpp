/*
 * Receives FFmpeg's log callback, formats each line, masks it against a process-wide table of
 * secrets and passes it to the logger at a matching level. Error lines also go to the watch set on
 * the logging thread, if there is one. mask() enters a secret in the table, and the end of its
 * Registration takes it out; the table's mutex covers both, as well as the masking.
 */
#include "Streaming/FfmpegLogRoute.h"

#include "Platform/Log/Logger.h"

#include <QUrl>

#include <map>
#include <mutex>

extern "C" {
#include <libavutil/log.h>
}

namespace tessaroy::streaming {

namespace {

struct Secrets {
    std::mutex mutex;
    // Each secret as written and percent-encoded, as it may stand in an address.
    std::map<std::uint64_t, std::pair<QString, QString>> byID;
    // Starts at 1 because id 0 marks a registration that holds nothing, as a default-made or
    // moved-from one does.
    std::uint64_t nextID = 1;
};

Secrets& secrets()
{
    static Secrets* const table = new Secrets; // FFmpeg may log while the process ends
    return *table;
}

thread_local FfmpegLogRoute::ErrorWatch* watchOfThisThread = nullptr;

void release(std::uint64_t id)
{
    if (id == 0)
        return;
    Secrets& table = secrets();
    std::lock_guard lock(table.mutex);
    table.byID.erase(id);
}

void route(void* context, int level, const char* format, va_list arguments)
{
    // FFmpeg leaves level filtering to a custom callback. Graver levels have lower numbers: with
    // the limit at AV_LOG_WARNING (24), an AV_LOG_INFO line (32) is dropped here before it costs
    // any formatting.
    if (level > av_log_get_level())
        return;
    static const platform::Logger logger("com.tessaroy", "FFmpeg");
    char line[1024];
    // Asks for the context's name in front of the text. FFmpeg writes to this flag, so a fresh one
    // per call treats each call as the start of a line.
    int prefix = 1;
    av_log_format_line2(context, level, format, arguments, line, sizeof line, &prefix);
    // Masked before the text reaches either the watch or the logger, so neither sees the line as
    // FFmpeg wrote it.
    const std::string text = FfmpegLogRoute::masked(QString::fromUtf8(line).trimmed()).toStdString();
    if (text.empty())
        return;
    if (level <= AV_LOG_ERROR) {
        if (watchOfThisThread)
            watchOfThisThread->note(QString::fromStdString(text));
        logger.error("{}", platform::logPublic(text));
    } else if (level <= AV_LOG_WARNING)
        logger.notice("{}", platform::logPublic(text));
    else
        logger.debug("{}", platform::logPublic(text));
}

} // namespace

FfmpegLogRoute::ErrorWatch::ErrorWatch()
{
    watchOfThisThread = this;
}

FfmpegLogRoute::ErrorWatch::~ErrorWatch()
{
    // Clears the thread's pointer instead of restoring an earlier watch, so watches must not be
    // nested, and one must end on the thread that made it.
    watchOfThisThread = nullptr;
}

QString FfmpegLogRoute::ErrorWatch::lineContaining(QStringView text) const
{
    for (const QString& line : lines_) {
        if (line.contains(text, Qt::CaseInsensitive))
            return line;
    }
    return {};
}

FfmpegLogRoute::Registration::Registration(Registration&& other) noexcept
    : id_(std::exchange(other.id_, 0))
{
}

FfmpegLogRoute::Registration& FfmpegLogRoute::Registration::operator=(Registration&& other) noexcept
{
    // Without this test, moving a registration onto itself would release its own secret while it
    // is still held.
    if (this != &other) {
        release(id_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

FfmpegLogRoute::Registration::~Registration()
{
    release(id_);
}

void FfmpegLogRoute::install()
{
    static std::once_flag installed;
    std::call_once(installed, [] { av_log_set_callback(route); });
}

FfmpegLogRoute::Registration FfmpegLogRoute::mask(const QString& secret)
{
    // An empty search text would match at every position and fill each line with the placeholder,
    // so it is not registered.
    if (secret.isEmpty())
        return {};
    Secrets& table = secrets();
    std::lock_guard lock(table.mutex);
    const std::uint64_t id = table.nextID++;
    // A secret "a/b" is kept as "a/b" and "a%2Fb". The same secret registered twice gets two ids
    // and stays masked until both registrations end.
    table.byID.emplace(id, std::pair(secret, QString::fromLatin1(QUrl::toPercentEncoding(secret))));
    return Registration(id);
}

QString FfmpegLogRoute::masked(QString line)
{
    Secrets& table = secrets();
    std::lock_guard lock(table.mutex);
    for (const auto& [id, forms] : table.byID) {
        line.replace(forms.first, QStringLiteral("<stream key>"));
        line.replace(forms.second, QStringLiteral("<stream key>"));
    }
    return line;
}

} // namespace tessaroy::streaming
