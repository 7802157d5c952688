#include "App/UserFriendlyError.h"

#include <gtest/gtest.h>

using tessaroy::app::UserFriendlyError;
using tessaroy::platform::NetError;

TEST(UserFriendlyError, WordsDescriptionsByTheFirstMatchingKeyword)
{
    const struct {
        const char* description;
        const char* title;
        const char* message;
    } cases[] = {
        {"Network timeout", "Connection Problem", "Unable to connect to Tessaroy servers."},
        {"The request timed out.", "Request Timed Out", "The server took too long to respond."},
        {"HTTP 401 Unauthorized", "Authentication Failed", "Your session has expired or is invalid."},
        {"Error 500: Forbidden", "Access Denied", "You don't have permission to access this resource."},
        {"Page Not Found", "Resource Not Found", "The requested resource could not be found."},
        {"took 1500 ms", "Server Error", "Tessaroy servers encountered an issue."},
        {"Parsing failed", "Data Format Error", "Received unexpected data from the server."},
        {"No valid session", "Session Required", "You need to be signed in to perform this action."},
        {"Decoding failed", "Something Went Wrong", "Decoding failed"},
        {"", "Something Went Wrong", ""},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.description);
        const auto wording = UserFriendlyError::message(QString::fromUtf8(entry.description));
        EXPECT_EQ(wording.title, QString::fromUtf8(entry.title));
        EXPECT_EQ(wording.message, QString::fromUtf8(entry.message));
    }
    EXPECT_EQ(UserFriendlyError::fullMessage(QStringLiteral("404")),
        UserFriendlyError::shortMessage(QStringLiteral("404")));
    EXPECT_EQ(UserFriendlyError::fullMessage(QStringLiteral("Decoding failed")),
        QStringLiteral("Decoding failed\n\nIf this problem persists, please contact support."));
}

TEST(UserFriendlyError, WordsTransportFailuresByTheirKind)
{
    EXPECT_EQ(UserFriendlyError::message(NetError::of(NetError::Kind::NotConnectedToInternet)).title,
        QStringLiteral("No Internet Connection"));
    EXPECT_EQ(UserFriendlyError::message(NetError::of(NetError::Kind::HostNotFound)).title,
        QStringLiteral("Cannot Reach Server"));
    EXPECT_EQ(UserFriendlyError::message(NetError::of(NetError::Kind::TimedOut)).message,
        QStringLiteral("The connection took too long to complete."));
    EXPECT_EQ(UserFriendlyError::fullMessage(NetError::of(NetError::Kind::ConnectionLost)),
        QStringLiteral(
            "The network connection was interrupted.\n\nCheck your internet connection and try again."));
    const NetError other = NetError::of(NetError::Kind::Other);
    EXPECT_EQ(UserFriendlyError::message(other).title, QStringLiteral("Network Error"));
    EXPECT_EQ(UserFriendlyError::message(other).message, other.message);
}
