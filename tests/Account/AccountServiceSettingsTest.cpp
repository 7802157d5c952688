/*
 * Checks which texts count as a configured key and how the website's page addresses are built from
 * a base address.
 */
#include "Account/AccountServiceConfig.h"
#include "Account/MakerWebsite.h"

#include <gtest/gtest.h>

using namespace tessaroy::account;

TEST(AccountServiceSettings, KeyIsConfiguredUnlessItIsATemplateText)
{
    // A template phrase inside a longer text makes a key unconfigured, yet "Placeholder" with a
    // capital, standing alone, passes.
    const struct {
        const char* key;
        bool configured;
    } cases[] = {
        {"eyJhbGciOiJIUzI1NiJ9.eyJyb2xlIjoiYW5vbiJ9.c2ln", true},
        {"a-placeholder-key", false},
        {"your-actual-key", false},
        {"paste-your-key-here", false},
        {"Placeholder", true},
        {"", true},
    };
    for (const auto& check : cases)
        EXPECT_EQ(AccountServiceConfig::isConfiguredKey(QString::fromUtf8(check.key)), check.configured)
            << check.key;
    EXPECT_TRUE(AccountServiceConfig::projectURL().isValid());
}

TEST(AccountServiceSettings, WebsitePagesSitAtTheRootOfTheBaseAddress)
{
    // The path and query of the base are dropped: "/ignored/path?q=1" leaves no trace in the
    // pages. The comparisons also fix the order of the query items, with the provider in the
    // middle.
    const MakerWebsite website(QUrl("https://tessaroy.example/ignored/path?q=1"));
    EXPECT_EQ(website.signInPage(), QUrl("https://tessaroy.example/?auth=1&open_in_app=true"));
    EXPECT_EQ(website.signInPage(SignInProvider::apple),
        QUrl("https://tessaroy.example/?auth=1&provider=apple&open_in_app=true"));
    EXPECT_EQ(website.supportPage(), QUrl("https://tessaroy.example/support"));
    // Bases without a web scheme must give invalid addresses for both pages.
    for (const char* base : {"", "tessaroy.example", "ftp://tessaroy.example", "file:///tmp"}) {
        EXPECT_FALSE(MakerWebsite(QUrl(base)).signInPage().isValid()) << base;
        EXPECT_FALSE(MakerWebsite(QUrl(base)).supportPage().isValid()) << base;
    }
}
