/*
 * Turns the web service's JSON record into an AppUpdate and decides whether that build beats the
 * running one. Parsing stops at the first key that is missing or of the wrong type, so a caller
 * gets either a complete value or an error text. Version and build stay strings; they are split
 * into numbers when isNewerThan() compares them, so an odd version passes fromJson() and is dealt
 * with there.
 */
#include "Views/Shell/AppUpdate.h"

#include <QRegularExpression>

#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tessaroy::views {

namespace {

// Decimal digits with an optional sign and nothing else; none when it does not fit 64 bits.
std::optional<long long> signedInteger(const QString& text)
{
    std::string digits = text.toStdString();
    // from_chars() takes a minus sign but no plus, so the plus is removed first. A digit must
    // follow it; otherwise "+-5" would be read as -5.
    if (!digits.empty() && digits.front() == '+') {
        digits.erase(0, 1);
        if (digits.empty() || digits.front() < '0' || digits.front() > '9')
            return std::nullopt;
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc {} || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

std::vector<long long> versionNumbers(const QString& version)
{
    std::vector<long long> numbers;
    // Empty pieces and pieces that are not whole numbers are left out, and the later ones move up:
    // "1.beta.3" gives 1 and 3.
    for (const QString& piece : version.split(u'.', Qt::SkipEmptyParts)) {
        if (const auto number = signedInteger(piece))
            numbers.push_back(*number);
    }
    return numbers;
}

// A build that does not parse counts as 0, so a positive build number beats it.
long long numericBuild(const QString& build)
{
    return signedInteger(build.trimmed()).value_or(0);
}

std::optional<QDateTime> internetDateWithFraction(const std::string& text)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d+(Z|[+-]\d{2}:\d{2})$)"));
    const QString value = QString::fromStdString(text);
    // The pattern is checked first because Qt's ISO parser also takes dates without a fraction. It
    // checks the shape alone: a month of 13 passes here and fails isValid() below.
    if (!form.match(value).hasMatch())
        return std::nullopt;
    QDateTime date = QDateTime::fromString(value, Qt::ISODateWithMs);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace

std::expected<AppUpdate, QString> AppUpdate::fromJson(const nlohmann::json& object)
{
    if (!object.is_object())
        return std::unexpected(QStringLiteral("The update record is not a JSON object"));
    AppUpdate update;
    const std::pair<const char*, QString*> texts[] = {{"version", &update.version},
        {"buildNumber", &update.buildNumber}, {"downloadURL", &update.downloadURL},
        {"releaseNotes", &update.releaseNotes}, {"minimumSystemVersion", &update.minimumSystemVersion}};
    for (const auto& [key, field] : texts) {
        const auto found = object.find(key);
        // A null counts as a missing key. The type test below must come before get<std::string>(),
        // which throws on another type.
        if (found == object.end() || found->is_null())
            return std::unexpected(QStringLiteral("Missing key \"%1\"").arg(QLatin1String(key)));
        if (!found->is_string())
            return std::unexpected(QStringLiteral("Wrong type for key \"%1\"").arg(QLatin1String(key)));
        *field = QString::fromStdString(found->get<std::string>());
    }
    const auto critical = object.find("isCritical");
    if (critical == object.end() || critical->is_null())
        return std::unexpected(QStringLiteral("Missing key \"isCritical\""));
    if (!critical->is_boolean())
        return std::unexpected(QStringLiteral("Wrong type for key \"isCritical\""));
    update.isCritical = critical->get<bool>();
    const auto date = object.find("releaseDate");
    if (date == object.end() || date->is_null())
        return std::unexpected(QStringLiteral("Missing key \"releaseDate\""));
    // A date that is not a string ends in the same error as one of the wrong form.
    const auto releaseDate
        = date->is_string() ? internetDateWithFraction(date->get<std::string>()) : std::nullopt;
    if (!releaseDate)
        return std::unexpected(QStringLiteral("Invalid date format"));
    update.releaseDate = *releaseDate;
    return update;
}

bool AppUpdate::isNewerThan(const QString& currentVersion, const QString& currentBuild) const
{
    const std::vector<long long> offered = versionNumbers(version);
    const std::vector<long long> running = versionNumbers(currentVersion);
    for (std::size_t index = 0; index < std::max(offered.size(), running.size()); ++index) {
        // The shorter version is filled up with zeros, so "2" and "2.0" tie and the build numbers
        // decide.
        const long long a = index < offered.size() ? offered[index] : 0;
        const long long b = index < running.size() ? running[index] : 0;
        if (a != b)
            return a > b;
    }
    return numericBuild(buildNumber) > numericBuild(currentBuild);
}

} // namespace tessaroy::views
