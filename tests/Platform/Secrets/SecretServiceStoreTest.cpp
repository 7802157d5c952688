/*
 * Holds the real Secret Service store and the in-memory one to one shared contract by running each
 * contract test against both through the SecretStore interface. The calls are coroutines, so each
 * test blocks on QCoro::waitFor and then looks at the value or the SecretError it gets back. The
 * case of a desktop without a Secret Service needs a different session bus, so one test starts
 * this same binary again under dbus-run-session and lets the child run the single test meant for
 * that bus. The remaining tests pin down injected failures and the numbers and texts behind each
 * status.
 */
#include "Platform/Secrets/SecretServiceStore.h"
#include "Platform/Secrets/InMemorySecretStore.h"
#include "Support/ChildProcess.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

using namespace tessaroy::platform;
using Status = SecretError::Status;

namespace {

// Both stores must keep the same contract, so callers tested on the fake behave on the real one.
enum class StoreKind { SecretService, InMemory };

class SecretStoreContract : public ::testing::TestWithParam<StoreKind> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() is already
    // usable here. Every test gets a fresh store object, but items written through the Secret
    // Service live outside the process and outlast it.
    SecretStoreContract()
    {
        if (GetParam() == StoreKind::SecretService)
            store = std::make_unique<SecretServiceStore>();
        else
            store = std::make_unique<InMemorySecretStore>();
    }

    // A service name of its own per test, so runs never see each other's items.
    const QString service
        = QStringLiteral("app.tessaroy.test.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString account = QStringLiteral("current_user");
    std::unique_ptr<SecretStore> store;
};

TEST_P(SecretStoreContract, WriteReadOverwriteKeepsTheBytesExactly)
{
    const QByteArray session = R"({"accessToken":"a.b.c","userID":"u-1"})";
    ASSERT_TRUE(QCoro::waitFor(store->write(service, account, session)));
    // On a failed read value_or gives "?", which differs from the session bytes, so an error shows
    // up as a plain mismatch.
    EXPECT_EQ(QCoro::waitFor(store->read(service, account)).value_or("?"), session);

    // All 256 byte values in order, starting with NUL and including sequences that are not valid
    // UTF-8. A store that treated the secret as a C string or as text would cut or alter it.
    // Writing to the same key a second time also has to replace the first value rather than fail
    // as a duplicate.
    QByteArray binary;
    for (int byte = 0; byte < 256; ++byte)
        binary.append(char(byte));
    ASSERT_TRUE(QCoro::waitFor(store->write(service, account, binary)));
    EXPECT_EQ(QCoro::waitFor(store->read(service, account)).value_or("?"), binary);

    // The service name is the same and only the account differs, so a lookup that ignored the
    // account would wrongly find the item.
    const QString otherAccount = QStringLiteral("someone_else");
    EXPECT_EQ(QCoro::waitFor(store->read(service, otherAccount)).error().status, Status::ItemNotFound);
    // Takes the item out again, since the Secret Service would otherwise keep it after the run.
    ASSERT_TRUE(QCoro::waitFor(store->remove(service, account)));
}

TEST_P(SecretStoreContract, MissingItemsReadAsNotFoundAndRemoveQuietly)
{
    const auto missing = QCoro::waitFor(store->read(service, account));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().status, Status::ItemNotFound);
    // Callers may see the plain number, so the missing item has to carry it as well as the enum
    // value.
    EXPECT_EQ(missing.error().statusCode(), -25300);
    // Removing what is not there counts as success, so callers can clear a secret without reading
    // it first.
    EXPECT_TRUE(QCoro::waitFor(store->remove(service, account)));

    ASSERT_TRUE(QCoro::waitFor(store->write(service, account, "token")));
    ASSERT_TRUE(QCoro::waitFor(store->remove(service, account)));
    EXPECT_EQ(QCoro::waitFor(store->read(service, account)).error().status, Status::ItemNotFound);
}

// The lambda gives each parameter a readable suffix in the test name in place of an index.
// GoogleTest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Stores, SecretStoreContract,
    ::testing::Values(StoreKind::SecretService, StoreKind::InMemory),
    [](const auto& info) { return info.param == StoreKind::SecretService ? "SecretService" : "InMemory"; });

// Runs inside a session bus of its own that offers no Secret Service (started by the test
// below); skipped when run directly.
TEST(SecretServiceStoreWithoutService, ReportsNoKeychainAvailable)
{
    // Unset and empty both count as empty, so the parent has to pass a real value, which it does
    // with "1".
    if (qEnvironmentVariableIsEmpty("TESSAROY_SECRETS_NO_SERVICE"))
        GTEST_SKIP() << "runs only on a bus without a Secret Service";
    SecretServiceStore store;
    EXPECT_EQ(QCoro::waitFor(store.read("app.tessaroy.session", "current_user")).error().status,
        Status::NoKeychainAvailable);
    EXPECT_EQ(QCoro::waitFor(store.write("app.tessaroy.session", "current_user", "x")).error().status,
        Status::NoKeychainAvailable);
}

TEST(SecretServiceStore, WithoutASecretServiceNothingFallsBackToPlainText)
{
    // Holds the bus configuration and also serves as the child's home, so the check at the end can
    // find whatever the child leaves behind.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The configuration names no service directories, so the bus has nothing it could start on
    // demand, and a request for the Secret Service finds no owner.
    file.write(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>
<policy context="default"><allow send_destination="*"/><allow receive_sender="*"/><allow own="*"/></policy>
</busconfig>)");
    // Closing flushes the text to disk before dbus-run-session reads it.
    file.close();

    tessaroy::test::ChildProcessOptions options;
    options.environment[QStringLiteral("TESSAROY_SECRETS_NO_SERVICE")] = QStringLiteral("1");
    // Every place the child might take for its home, configuration or data points into the
    // temporary directory, so a fallback file would land where the scan below looks.
    for (const char* place : {"TESSAROY_TEST_HOME", "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        options.environment[QString::fromLatin1(place)] = dir.path();
    options.mergeErrors = true;
    options.timeout = std::chrono::seconds(30);
    const auto child = tessaroy::test::runChildProcess(QStringLiteral("dbus-run-session"),
        {QStringLiteral("--config-file=") + config, QStringLiteral("--"),
            QCoreApplication::applicationFilePath(),
            QStringLiteral("--gtest_filter=SecretServiceStoreWithoutService.*")},
        options);
    EXPECT_EQ(child.exitCode, 0) << child.output.constData();
    // The exit code alone is not enough: a skipped test also ends with 0. Only the summary line
    // shows that the child's test really ran and passed.
    EXPECT_TRUE(child.output.contains("[  PASSED  ] 1 test")) << child.output.constData();
    QDirIterator written(dir.path(), QDir::Files, QDirIterator::Subdirectories);
    // The bus configuration is the one file allowed, so each other file found at any depth fails
    // the test.
    while (written.hasNext())
        EXPECT_EQ(written.next(), config) << "nothing may be stored in the clear";
}

TEST(InMemorySecretStore, AnInjectedFailureRefusesEveryCallAndChangesNothing)
{
    InMemorySecretStore store;
    ASSERT_TRUE(QCoro::waitFor(store.write("s", "a", "old")));
    const SecretError refused {Status::AuthFailed};
    store.setFailure(refused);

    EXPECT_EQ(QCoro::waitFor(store.write("s", "a", "new")).error(), refused);
    EXPECT_EQ(QCoro::waitFor(store.read("s", "a")).error(), refused);
    EXPECT_EQ(QCoro::waitFor(store.remove("s", "a")).error(), refused);
    // stored() looks at the content directly while the failure is still set, which shows that
    // neither the refused write nor the refused remove touched the old value.
    EXPECT_EQ(store.stored("s", "a"), QByteArray("old"));
}

TEST(SecretError, StatusesMapToKeychainStatusNumbersAndFixedTexts)
{
    // Named statuses map to fixed numbers, while Other passes on the code it was built with, so
    // {Other, 7} gives 7.
    const struct {
        SecretError error;
        std::int32_t statusCode;
    } cases[] = {
        {{Status::Success}, 0},
        {{Status::ItemNotFound}, -25300},
        {{Status::DuplicateItem}, -25299},
        {{Status::AuthFailed}, -25293},
        {{Status::NoKeychainAvailable}, -25291},
        {{Status::Other, 7}, 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.statusCode(), c.statusCode);
        EXPECT_FALSE(c.error.message().isEmpty());
    }
    EXPECT_EQ(SecretError({Status::Other, 7}).message(), QStringLiteral("The secret store failed (code 7)."));
}

} // namespace
