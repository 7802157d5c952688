// One build the maker's web service offers, as its update check answers it. Every key is
// required; the release date must carry fractional seconds. A value; any thread.
#pragma once

#include <QDateTime>
#include <QString>

#include <expected>
#include <nlohmann/json_fwd.hpp>

namespace tessaroy::views {

struct AppUpdate {
    QString version;
    QString buildNumber;
    QDateTime releaseDate;
    QString downloadURL;
    QString releaseNotes;
    QString minimumSystemVersion;
    bool isCritical = false;

    // The error text describes what was wrong with the record.
    static std::expected<AppUpdate, QString> fromJson(const nlohmann::json& object);
    // Versions compare number by number ("1.10" is newer than "1.9"); equal versions are
    // decided by the build numbers.
    bool isNewerThan(const QString& currentVersion, const QString& currentBuild) const;

    bool operator==(const AppUpdate&) const = default;
};

} // namespace tessaroy::views
