/*
 * Tests that a later start hands its URLs to the running instance through a Unix socket, and that
 * processes of another user can neither receive nor send them. Where forwarding should succeed,
 * the sender runs on a second thread, because it blocks until this thread's event loop has let the
 * listening instance answer. The tests with a second user fork a child that gives up root and
 * reports through a pipe. Others set environment variables to steer which folder holds the socket.
 * Instances get random keys, so they cannot meet a real one or each other.
 */
#include "Platform/Launch/SingleInstance.h"

#include "Support/EventLoop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using tessaroy::platform::SingleInstance;

namespace {

QString uniqueKey()
{
    return QStringLiteral("tessaroy-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A later start runs in its own process; a thread stands in so the first instance's event loop
// can answer while the forwarder blocks.
std::future<bool> forwardFromAnotherStart(const QString& key, const QList<QUrl>& urls)
{
    // Key and URLs are captured by value because the thread may outlive the caller's arguments.
    // The instance is created inside the thread and so belongs to it.
    return std::async(
        std::launch::async, [key, urls] { return SingleInstance(key).forwardToRunningInstance(urls); });
}

bool resolve(std::future<bool>& forwarded)
{
    // A wait of zero seconds only asks whether the result is there, so the event loop keeps
    // turning between checks.
    EXPECT_TRUE(tessaroy::test::spinUntil(
        [&] { return forwarded.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        std::chrono::seconds(10)));
    return forwarded.get();
}

} // namespace

TEST(SingleInstance, SecondStartForwardsItsUrlsToTheFirst)
{
    const QString key = uniqueKey();
    SingleInstance first(key);
    // Nobody listens yet, so nothing is handed over; false tells a start that it is the first.
    EXPECT_FALSE(first.forwardToRunningInstance({}));
    ASSERT_TRUE(first.listen());

    QList<QList<QUrl>> received;
    // The slot runs from this thread's event loop, so `received` grows only while spinUntil turns
    // it.
    QObject::connect(
        &first, &SingleInstance::urlsReceived, [&](const QList<QUrl>& urls) { received << urls; });

    // The escaped space and the ampersand would show any decoding or splitting on the way.
    const QList<QUrl> urls {QUrl(QStringLiteral("tessaroy://auth?access_token=a%20b&user_id=u1")),
        QUrl(QStringLiteral("tessaroy://other"))};
    auto forwarded = forwardFromAnotherStart(key, urls);
    EXPECT_TRUE(resolve(forwarded));
    ASSERT_TRUE(tessaroy::test::spinUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received.first(), urls);

    // A start without URLs still counts: it is answered and arrives as an empty list.
    auto plainStart = forwardFromAnotherStart(key, {});
    EXPECT_TRUE(resolve(plainStart));
    ASSERT_TRUE(tessaroy::test::spinUntil([&] { return received.size() == 2; }));
    EXPECT_TRUE(received.last().isEmpty());

    // A live instance keeps its socket: a second listener must not take it over.
    SingleInstance intruder(key);
    EXPECT_FALSE(intruder.listen());
    // Shows that the refused listen() did not remove or replace the socket of `first`.
    auto again = forwardFromAnotherStart(key, {QUrl(QStringLiteral("tessaroy://auth"))});
    EXPECT_TRUE(resolve(again));
    EXPECT_TRUE(tessaroy::test::spinUntil([&] { return received.size() == 3; }));
}

TEST(SingleInstance, SocketLeftByACrashedInstanceIsReplaced)
{
    const QString key = uniqueKey();
    SingleInstance instance(key);
    {
        // Bound and closed without unlinking: what a killed process leaves behind.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(instance.socketPath());
        // Being strictly shorter leaves room for the terminating zero, which the zeroed structure
        // supplies.
        ASSERT_LT(size_t(path.size()), sizeof(address.sun_path));
        std::copy(path.begin(), path.end(), address.sun_path);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ::close(fd);
    }
    ASSERT_TRUE(QFile::exists(instance.socketPath()));

    // The file exists but nobody accepts behind it, so the result is the same as with no instance
    // at all.
    EXPECT_FALSE(instance.forwardToRunningInstance({QUrl(QStringLiteral("tessaroy://auth"))}));
    // Binding to an existing path fails, so this succeeds only if the leftover file is removed
    // first.
    ASSERT_TRUE(instance.listen());

    bool received = false;
    QObject::connect(&instance, &SingleInstance::urlsReceived, [&] { received = true; });
    auto forwarded = forwardFromAnotherStart(key, {});
    EXPECT_TRUE(resolve(forwarded));
    EXPECT_TRUE(tessaroy::test::spinUntil([&] { return received; }));
}

namespace {

constexpr uid_t otherUser = 65534; // nobody

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    // Keeps the name's pointer and not a copy, so the text must outlive the object, as a literal
    // does. A null value unsets the variable, while an empty but non-null one sets it to empty
    // text.
    ScopedEnvironment(const char* name, const QByteArray& value)
        : m_name(name)
        , m_old(qgetenv(name))
        , m_wasSet(qEnvironmentVariableIsSet(name))
    {
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
    ~ScopedEnvironment() { m_wasSet ? qputenv(m_name, m_old) : qunsetenv(m_name); }

private:
    const char* m_name;
    QByteArray m_old;
    // Tells a variable that was unset from one that was set to empty text, so the destructor can
    // restore either.
    bool m_wasSet;
};

// The path must be shorter than sun_path, since it is copied without a check; the zeroed structure
// supplies the terminator.
sockaddr_un addressOf(const QString& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    std::copy(bytes.begin(), bytes.end(), address.sun_path);
    return address;
}

// A child process that acts as another user: it may start as root (to bind where only root may)
// and drops to the other user itself. It reports through a pipe; the parent's event loop runs
// while it waits, so the child can talk to an instance of the parent.
class OtherUserChild {
public:
    template<typename Body>
    explicit OtherUserChild(Body body)
    {
        int ends[2];
        if (::pipe(ends) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            // A peer that hangs up must not kill the child before it reports.
            ::signal(SIGPIPE, SIG_IGN);
            ::close(ends[0]);
            // Runs in the child only and gets the pipe's write end. The child then leaves through
            // _exit, so no destructor of its copied state runs, such as a QTemporaryDir deleting a
            // folder the parent still uses.
            body(ends[1]);
            ::_exit(0);
        }
        ::close(ends[1]);
        // The parent has closed its write end, so the pipe reports its end once the child is gone.
        // Reading is made non-blocking so that the event loop keeps turning while the child is
        // silent.
        m_out = ends[0];
        ::fcntl(m_out, F_SETFL, O_NONBLOCK);
    }

    // Reads until the child said `text` or ended.
    bool waitFor(const QByteArray& text)
    {
        return tessaroy::test::spinUntil(
            [&] {
                drain();
                // Searches all that was said so far, because a text may arrive in pieces.
                return m_said.contains(text);
            },
            std::chrono::seconds(15));
    }

    // Waits for the child's end and returns all it said.
    QByteArray finish()
    {
        int status = 0;
        tessaroy::test::spinUntil(
            [&] {
                drain();
                // WNOHANG returns at once while the child still runs, which leaves the event loop
                // free to answer it.
                return ::waitpid(m_pid, &status, WNOHANG) == m_pid;
            },
            std::chrono::seconds(15));
        // The child may have written between the last read and its end, so the pipe is emptied
        // once more.
        drain();
        ::close(m_out);
        return m_said;
    }

private:
    void drain()
    {
        char buffer[256];
        // Ends at 0, when the write end is closed, and at -1, when nothing is waiting now.
        for (ssize_t got; (got = ::read(m_out, buffer, sizeof(buffer))) > 0;)
            m_said.append(buffer, got);
    }

    pid_t m_pid = -1;
    int m_out = -1;
    QByteArray m_said;
};

void say(int fd, const char* text)
{
    [[maybe_unused]] const auto written = ::write(fd, text, std::strlen(text));
}

} // namespace

TEST(SingleInstance, NeverFallsBackToASharedFolder)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // Puts the fallback folder inside a fresh directory, so its state is known and no real one is
    // touched.
    const ScopedEnvironment tmpdir("TMPDIR", QFile::encodeName(temp.path()));
    const QString own = QDir(temp.path()).filePath(QStringLiteral("tessaroy-%1").arg(::geteuid()));

    QTemporaryDir shared;
    ::chmod(QFile::encodeName(shared.path()).constData(), 0777);
    // No runtime folder, a relative one, and one open to everyone: each must lead to the private
    // folder under TMPDIR.
    for (const QByteArray& runtime :
        {QByteArray(), QByteArray("relative/runtime"), QFile::encodeName(shared.path())}) {
        SCOPED_TRACE(runtime.toStdString());
        const ScopedEnvironment xdg("XDG_RUNTIME_DIR", runtime);
        SingleInstance instance(uniqueKey());
        EXPECT_EQ(QFileInfo(instance.socketPath()).path(), own);
        struct stat folder { };
        // lstat does not follow links, so the mode below is that of the entry itself.
        ASSERT_EQ(::lstat(QFile::encodeName(own).constData(), &folder), 0);
        EXPECT_EQ(folder.st_mode & 0777, 0700u);
        EXPECT_TRUE(instance.listen());
    }

    // A folder of that name that another user made first, or a link in its place, is not used.
    ASSERT_TRUE(QDir(own).removeRecursively());
    const ScopedEnvironment xdg("XDG_RUNTIME_DIR", QByteArray());
    ASSERT_TRUE(QDir().mkdir(own));
    ASSERT_EQ(::chown(QFile::encodeName(own).constData(), otherUser, otherUser), 0);
    ::chmod(QFile::encodeName(own).constData(), 0700);
    SingleInstance planted(uniqueKey());
    // An empty path means that no folder was acceptable. Listening and forwarding then both fail
    // instead of turning to another place.
    EXPECT_TRUE(planted.socketPath().isEmpty());
    EXPECT_FALSE(planted.listen());
    EXPECT_FALSE(planted.forwardToRunningInstance({QUrl(QStringLiteral("tessaroy://auth?access_token=t"))}));

    ASSERT_TRUE(QDir(own).removeRecursively());
    // The link leads to a folder that exists, so only a check of the link itself can refuse it.
    ASSERT_TRUE(QFile::link(shared.path(), own));
    EXPECT_TRUE(SingleInstance(uniqueKey()).socketPath().isEmpty());
}

TEST(SingleInstance, AListenerOfAnotherUserIsHandedNothing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as a second user";
    SingleInstance later(uniqueKey());
    const QString path = later.socketPath();
    ASSERT_FALSE(path.isEmpty());
    OtherUserChild listener([&](int out) {
        // Listening as the other user, whose uid the kernel records for the peer check.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = addressOf(path);
        // The order matters: bind needs root to reach into the private folder, and listen comes
        // after the change of user because that is when the kernel records the listener's uid.
        // Setting all three ids leaves no way back to root.
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0
            || ::setresuid(otherUser, otherUser, otherUser) != 0 || ::listen(fd, 1) != 0) {
            say(out, "setup failed");
            return;
        }
        // The parent waits for this text before forwarding, so the attempt cannot come before the
        // socket listens. The semicolon parts it from the second report.
        say(out, "listening;");
        const int peer = ::accept(fd, nullptr, nullptr);
        pollfd readable {peer, POLLIN, 0};
        char buffer[1024];
        // A peer that hangs up makes poll return too, but read then gives 0, so it counts as
        // nothing received, just like three seconds of silence.
        if (::poll(&readable, 1, 3000) > 0 && ::read(peer, buffer, sizeof(buffer)) > 0) {
            say(out, "received a message");
            // Answers as a real instance would, so a sender that did hand over its URLs would
            // return true and fail the test.
            say(peer, "OK\n");
        } else {
            say(out, "received nothing");
        }
    });
    ASSERT_TRUE(listener.waitFor("listening;"));
    EXPECT_FALSE(later.forwardToRunningInstance(
        {QUrl(QStringLiteral("tessaroy://auth?access_token=secret&user_id=u"))}));
    EXPECT_EQ(listener.finish(), "listening;received nothing");
}

TEST(SingleInstance, AConnectionOfAnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as a second user";
    QTemporaryDir runtime;
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    // The folder is still private here. It is opened up only after listen(), because a folder open
    // to everyone would not be chosen for the socket.
    const ScopedEnvironment xdg("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    SingleInstance first(uniqueKey());
    ASSERT_TRUE(first.listen());
    bool received = false;
    QObject::connect(&first, &SingleInstance::urlsReceived, [&] { received = true; });
    // A careless environment: the folder and the socket open to everyone.
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0777);
    ::chmod(QFile::encodeName(first.socketPath()).constData(), 0777);

    const QString path = first.socketPath();
    OtherUserChild intruder([&](int out) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = addressOf(path);
        // Gives up root before connecting, so the listening side sees the other user as its peer.
        if (::setresuid(otherUser, otherUser, otherUser) != 0
            || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
            say(out, "cannot connect");
            return;
        }
        // Written straight to the socket and not through forwardToRunningInstance, so the refusal
        // has to come from the receiving side. The size minus one leaves out the terminating zero.
        const char message[] = "tessaroy://auth?access_token=planted&user_id=x\n\n";
        [[maybe_unused]] const auto sent = ::write(fd, message, sizeof(message) - 1);
        pollfd readable {fd, POLLIN, 0};
        char answer[8] = {};
        // Silence, a hang-up and a read error all leave this false and are reported as refused.
        const bool answered = ::poll(&readable, 1, 3000) > 0 && ::read(fd, answer, sizeof(answer)) > 0;
        say(out, answered && std::strncmp(answer, "OK", 2) == 0 ? "taken" : "refused");
    });
    // Waiting here also turns the event loop, without which `first` could not deal with the
    // connection at all.
    EXPECT_EQ(intruder.finish(), "refused");
    EXPECT_FALSE(received);
}

TEST(SingleInstance, URLsThatFitNoMessageAreNotSent)
{
    // The token alone fills the limit, so the address in front of it takes the message past it.
    const QUrl huge(
        QStringLiteral("tessaroy://auth?access_token=") + QString(SingleInstance::maxMessageBytes, u'a'));
    EXPECT_FALSE(SingleInstance::fitsInOneMessage({huge}));
    // These URLs are short, but there is one more than a message may carry.
    EXPECT_FALSE(SingleInstance::fitsInOneMessage(
        QList<QUrl>(SingleInstance::maxUrlsPerMessage + 1, QUrl(QStringLiteral("tessaroy://auth")))));
    EXPECT_TRUE(SingleInstance::fitsInOneMessage({QUrl(QStringLiteral("tessaroy://auth?access_token=t"))}));
}
