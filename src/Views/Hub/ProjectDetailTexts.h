// The short texts the hub's cards, rows and template cards show of a project or template: frame
// size ("1920×1080"), frame rate ("30 fps"), duration ("62:05"), how long ago something was
// modified, a file size ("1.5 kB") and how many people work on a project. A number that is not
// finite or does not fit a whole number gives no text, and the views then leave the item out.
// Pure functions; any thread.
#pragma once

#include <QDateTime>
#include <QSizeF>
#include <QString>

#include <optional>

namespace tessaroy::views {

class ProjectDetailTexts {
public:
    static std::optional<QString> resolutionText(const QSizeF& resolution);
    static std::optional<QString> frameRateText(double framesPerSecond);
    // Minutes and seconds, without an hours field: 3725 s read 62:05.
    static std::optional<QString> durationText(double durationSeconds);
    // "Modified " and the time since `date`, as of `now`.
    static QString modifiedText(const QDateTime& date, const QDateTime& now);
    // In units of 1,024 bytes ("1.5 kB"); none for a size of 0 or less.
    static std::optional<QString> fileSizeText(qint64 bytes);
    // "3 collaborators"; the text has no singular form.
    static QString collaboratorsText(qsizetype count);
};

} // namespace tessaroy::views
