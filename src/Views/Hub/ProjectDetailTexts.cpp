/*
 * Turns raw numbers and dates into short display texts. Sizes, rates and durations first pass
 * through one check that cuts them to a whole number or gives none, and the wording goes through
 * Qt's translation.
 */
#include "Views/Hub/ProjectDetailTexts.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>
#include <limits>

namespace tessaroy::views {

namespace {

// Cut toward zero; none when the value has no whole-number form.
std::optional<qint64> wholeNumber(double value)
{
    // The limit lies just under the qint64 maximum of about 9.22e18; converting a double outside
    // the range is undefined behaviour. NaN and infinity are turned away first.
    if (!std::isfinite(value) || std::abs(value) >= 9.2e18)
        return std::nullopt;
    return static_cast<qint64>(std::trunc(value));
}

QString tr(const char* text)
{
    return QCoreApplication::translate("ProjectDetailTexts", text);
}

QString ago(qint64 count, const char* one, const char* many)
{
    return (count == 1 ? tr(one) : tr(many)).arg(count);
}

} // namespace

std::optional<QString> ProjectDetailTexts::resolutionText(const QSizeF& resolution)
{
    const auto width = wholeNumber(resolution.width());
    const auto height = wholeNumber(resolution.height());
    if (!width || !height)
        return std::nullopt;
    return tr("%1×%2").arg(*width).arg(*height);
}

std::optional<QString> ProjectDetailTexts::frameRateText(double framesPerSecond)
{
    const auto rate = wholeNumber(framesPerSecond);
    if (!rate)
        return std::nullopt;
    return tr("%1 fps").arg(*rate);
}

std::optional<QString> ProjectDetailTexts::durationText(double durationSeconds)
{
    const auto seconds = wholeNumber(durationSeconds);
    if (!seconds)
        return std::nullopt;
    // The seconds are padded to two digits: 3725 gives 3725 / 60 = 62 and 3725 % 60 = 5, hence
    // "62:05".
    return QStringLiteral("%1:%2").arg(*seconds / 60).arg(*seconds % 60, 2, 10, QLatin1Char('0'));
}

QString ProjectDetailTexts::modifiedText(const QDateTime& date, const QDateTime& now)
{
    // A date later than `now` counts as 0 seconds and reads "just now". So does an invalid date,
    // for which secsTo() returns 0.
    const qint64 seconds = std::max<qint64>(0, date.secsTo(now));
    QString elapsed;
    // Each step divides whole numbers and drops the rest: 5400 s read "1 hour ago". Months count
    // as 30 days and years as 365, so 364 days read "12 months ago" and 365 days "1 year ago".
    if (seconds < 60)
        elapsed = tr("just now");
    else if (seconds < 3600)
        elapsed = ago(seconds / 60, "%1 minute ago", "%1 minutes ago");
    else if (seconds < 86400)
        elapsed = ago(seconds / 3600, "%1 hour ago", "%1 hours ago");
    else if (seconds < 30 * 86400)
        elapsed = ago(seconds / 86400, "%1 day ago", "%1 days ago");
    else if (seconds < 365 * 86400)
        elapsed = ago(seconds / (30 * 86400), "%1 month ago", "%1 months ago");
    else
        elapsed = ago(seconds / (365 * 86400), "%1 year ago", "%1 years ago");
    return tr("Modified ") + elapsed;
}

std::optional<QString> ProjectDetailTexts::fileSizeText(qint64 bytes)
{
    if (bytes <= 0)
        return std::nullopt;
    // The number is written in the default locale, with one decimal place.
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

QString ProjectDetailTexts::collaboratorsText(qsizetype count)
{
    return tr("%1 collaborators").arg(count);
}

} // namespace tessaroy::views
