/*
 * Checks that JSON numbers are written and read with a decimal point while the process runs under
 * a locale that uses a comma. GermanLocale changes state of the whole process and puts it back in
 * its destructor, so the checks must stay within its scope. A probe with snprintf confirms the
 * switch before the number functions are tried.
 */
#include "Platform/Json/JsonText.h"
#include "Support/ChildProcess.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tessaroy::platform {
namespace {

// Switches the C and Qt locales to German for the test's duration: the machine may have no
// German locale installed, so one is compiled into a temporary folder.
class GermanLocale {
public:
    GermanLocale()
    {
        const QString target = m_folder.filePath(QStringLiteral("de_DE.UTF-8"));
        test::runChildProcess(QStringLiteral("localedef"),
            {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                target});
        // With a null argument setlocale only reports the current locale. Its result may be
        // overwritten by the next call, so it is copied before the switch.
        m_previous = std::setlocale(LC_ALL, nullptr);
        // Must be set before the next setlocale call, which looks for the compiled locale there.
        qputenv("LOCPATH", m_folder.path().toLocal8Bit());
        m_active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    ~GermanLocale()
    {
        std::setlocale(LC_ALL, m_previous.c_str());
        qunsetenv("LOCPATH");
        QLocale::setDefault(m_previousQtLocale);
    }
    bool active() const { return m_active; }

private:
    QTemporaryDir m_folder;
    std::string m_previous;
    // Default construction takes the current default locale, before the constructor's body
    // replaces it.
    QLocale m_previousQtLocale;
    bool m_active = false;
};

TEST(CLocaleNumber, FilesUseAPointWhateverTheProcessLocale)
{
    GermanLocale german;
    if (!german.active())
        GTEST_SKIP() << "no German locale could be made";
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 1.5);
    ASSERT_STREQ(printed, "1,5"); // the locale really is in force

    struct Case {
        double value;
        const char* text;
    };
    // The large value would show digit grouping, 0.1 would show surplus digits, and 3 must stay
    // without a fraction.
    const Case cases[]
        = {{1.5, "1.5"}, {-0.25, "-0.25"}, {1234567.125, "1234567.125"}, {0.1, "0.1"}, {3, "3"}};
    for (const Case& c : cases)
        EXPECT_EQ(formatNumberCLocale(c.value), c.text);

    const nlohmann::json document {{"level", 0.75}};
    EXPECT_EQ(encodeJson(document), QByteArray(R"({"level":0.75})"));
    EXPECT_EQ(decodeJson("{\"level\": 0.75}")->at("level").get<double>(), 0.75);
}

} // namespace
} // namespace tessaroy::platform
