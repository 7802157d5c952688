/*
 * Turns an error into alert wording by one of two routes: a NetError is matched by its kind in a
 * switch, free text by searching a keyword table. Both build their result through the wording
 * helper and end in a fallback that passes on the error's own text, so an unrecognised error still
 * gets a title and a suggestion. The header's templates pick the overload by argument type, and
 * fullMessage flattens the result through joined, which drops the title.
 */
#include "App/UserFriendlyError.h"

#include <array>

namespace tessaroy::app {

namespace {

// Both keywords are searched for, so a row with a single keyword repeats it; an empty one would
// match every description. They must be lower case, because the description is lowered before the
// search.
struct KeywordRow {
    std::array<const char*, 2> keywords;
    const char* title;
    const char* message;
    const char* suggestion; // null: none
};

// Tested in this order; the first row with a keyword in the description wins.
constexpr std::array<KeywordRow, 8> keywordRows {{
    {{"network", "connection"}, "Connection Problem", "Unable to connect to Tessaroy servers.",
        "Check your internet connection and try again."},
    {{"timeout", "timed out"}, "Request Timed Out", "The server took too long to respond.",
        "This might be a temporary issue. Please try again in a moment."},
    {{"unauthorized", "401"}, "Authentication Failed", "Your session has expired or is invalid.",
        "Please sign out and sign in again."},
    {{"forbidden", "403"}, "Access Denied", "You don't have permission to access this resource.",
        "Contact support if you believe this is an error."},
    {{"not found", "404"}, "Resource Not Found", "The requested resource could not be found.", nullptr},
    {{"500", "server error"}, "Server Error", "Tessaroy servers encountered an issue.",
        "Our team has been notified. Please try again later."},
    {{"decode", "parsing"}, "Data Format Error", "Received unexpected data from the server.",
        "This might indicate a compatibility issue. Try updating the app."},
    {{"no valid session", "no valid session"}, "Session Required",
        "You need to be signed in to perform this action.", "Please sign in and try again."},
}};

// A null suggestion becomes nullopt rather than an empty string, which is what lets joined leave
// out the blank line.
UserFriendlyError::Wording wording(const char* title, QString message, const char* suggestion)
{
    return {QString::fromUtf8(title), std::move(message),
        suggestion ? std::optional(QString::fromUtf8(suggestion)) : std::nullopt};
}

} // namespace

UserFriendlyError::Wording UserFriendlyError::message(const platform::NetError& error)
{
    using Kind = platform::NetError::Kind;
    switch (error.kind) {
    case Kind::NotConnectedToInternet:
        return wording("No Internet Connection",
            QStringLiteral("Your computer is not connected to the internet."),
            "Connect to Wi-Fi or Ethernet and try again.");
    case Kind::HostNotFound:
    case Kind::CannotConnectToHost:
        return wording("Cannot Reach Server", QStringLiteral("Unable to connect to Tessaroy servers."),
            "This might be a temporary issue. Please try again in a moment.");
    case Kind::TimedOut:
        return wording("Request Timed Out", QStringLiteral("The connection took too long to complete."),
            "Check your internet connection and try again.");
    case Kind::ConnectionLost:
        return wording("Connection Lost", QStringLiteral("The network connection was interrupted."),
            "Check your internet connection and try again.");
    case Kind::BadServerResponse:
        return wording("Invalid Server Response",
            QStringLiteral("Received an unexpected response from the server."),
            "This might be a temporary issue. Try again later.");
    case Kind::SecureConnectionFailed:
        return wording("Security Error", QStringLiteral("Could not establish a secure connection."),
            "Check your system date/time settings and try again.");
    // Also catches kinds added to NetError later, and shows the error's own message unchanged.
    default:
        return wording("Network Error", error.message, "Check your internet connection and try again.");
    }
}

// Keywords match anywhere in the text, and table order decides, not position: "Connection timed
// out" is worded as "Connection Problem", since the network row stands before the timeout row.
// Moving or inserting a row can therefore change the wording of descriptions that match several.
UserFriendlyError::Wording UserFriendlyError::message(QStringView description)
{
    const QString lowered = description.toString().toLower();
    for (const KeywordRow& row : keywordRows) {
        for (const char* keyword : row.keywords) {
            if (lowered.contains(QLatin1String(keyword)))
                return wording(row.title, QString::fromUtf8(row.message), row.suggestion);
        }
    }
    // Passes on the original description, not the lowered copy, so its capitals survive.
    return wording(
        "Something Went Wrong", description.toString(), "If this problem persists, please contact support.");
}

QString UserFriendlyError::joined(const Wording& wording)
{
    return wording.suggestion ? wording.message + QStringLiteral("\n\n") + *wording.suggestion
                              : wording.message;
}

} // namespace tessaroy::app
