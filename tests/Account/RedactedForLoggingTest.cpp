/*
 * Runs a table of URLs through redactedForLogging and compares the exact text that would reach a
 * log. Items in the query and in the fragment are treated alike, and their order, other values and
 * percent-encoding such as %26 must survive. A URL that can't be parsed is reduced to its scheme,
 * so none of its content gets through.
 */
#include "Account/RedactedForLogging.h"

#include <gtest/gtest.h>

using tessaroy::account::redactedForLogging;

TEST(RedactedForLogging, ReplacesOnlyTheValuesOfTokenItems)
{
    // Names match by case, so Code and ACCESS_TOKEN keep their values. A bare "code" gains
    // "=[redacted]", just like "code=", and access%5Ftoken is recognised once decoded to
    // access_token.
    const struct {
        const char* url;
        const char* logged;
    } cases[] = {
        {"tessaroy://auth?access_token=eyJ.abc.def&user_id=42&refresh_token=r1",
            "tessaroy://auth?access_token=[redacted]&user_id=42&refresh_token=[redacted]"},
        {"tessaroy://auth#access_token=a&user_id=42&refresh_token=r",
            "tessaroy://auth#access_token=[redacted]&user_id=42&refresh_token=[redacted]"},
        {"https://example.com/cb?code=abc&token=t&id_token=i&token_hash=h&state=s",
            "https://example.com/"
            "cb?code=[redacted]&token=[redacted]&id_token=[redacted]&token_hash=[redacted]&state=s"},
        {"https://example.com/cb?Code=abc&ACCESS_TOKEN=x&user_id=u",
            "https://example.com/cb?Code=abc&ACCESS_TOKEN=x&user_id=u"},
        {"https://example.com/cb?code", "https://example.com/cb?code=[redacted]"},
        {"https://example.com/cb?code=", "https://example.com/cb?code=[redacted]"},
        {"https://example.com/path/page", "https://example.com/path/page"},
        {"https://example.com/page#section-2", "https://example.com/page#section-2"},
        {"tessaroy://auth?a=1%262&token=x%20y&b", "tessaroy://auth?a=1%262&token=[redacted]&b"},
        {"tessaroy://auth?access%5Ftoken=x", "tessaroy://auth?access_token=[redacted]"},
    };
    for (const auto& check : cases) {
        EXPECT_EQ(redactedForLogging(QUrl(QString::fromUtf8(check.url))), QString::fromUtf8(check.logged))
            << check.url;
    }
}

TEST(RedactedForLogging, UnparseableUrlsKeepOnlyTheirScheme)
{
    // Strict parsing rejects the space in the host.
    EXPECT_EQ(redactedForLogging(QUrl(QStringLiteral("http://exa mple.com/?token=x"), QUrl::StrictMode)),
        QStringLiteral("http://[unparseable]"));
    // An empty QUrl has no scheme, so "url" stands in for it.
    EXPECT_EQ(redactedForLogging(QUrl()), QStringLiteral("url://[unparseable]"));
}
