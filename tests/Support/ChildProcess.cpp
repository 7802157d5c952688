/*
 * Spawns a program with its standard output and error tied to pipes, drains both under one
 * deadline, then reaps the child. The argument and environment strings are built first, because
 * the pointer arrays handed to the spawn borrow from them. Pipe closes whatever ends are still
 * open on each way out.
 */
#include "Support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

extern char** environ;

namespace tessaroy::test {

namespace {

std::vector<std::string> childEnvironment(const std::map<QString, QString>& overrides)
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        // The name is what precedes the first '=': "LANG=C" gives "LANG". An inherited entry whose
        // name is overridden is dropped, so the child never sees both values.
        const QString name = QString::fromLocal8Bit(text.substr(0, text.find('=')));
        if (!overrides.contains(name))
            entries.push_back(text);
    }
    for (const auto& [name, value] : overrides)
        entries.push_back((name + '=' + value).toStdString());
    return entries;
}

// The pointers borrow from `texts`, which must stay alive and unchanged while they are used. The
// closing null is how the spawn finds the end of the array.
std::vector<char*> pointersTo(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (auto& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// An end is -1 when closed or never opened, so closing twice is harmless.
struct Pipe {
    int read = -1;
    int write = -1;
    Pipe()
    {
        int ends[2];
        // Close-on-exec keeps the original descriptors out of the child; the copies dup2 makes on
        // 1 and 2 lack the flag and survive.
        if (pipe2(ends, O_CLOEXEC) == 0) {
            read = ends[0];
            write = ends[1];
        }
    }
    ~Pipe()
    {
        closeRead();
        closeWrite();
    }
    void closeRead() { read = closeFd(read); }
    void closeWrite() { write = closeFd(write); }
    static int closeFd(int fd)
    {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
};

} // namespace

ChildProcessResult runChildProcess(
    const QString& program, const QStringList& arguments, const ChildProcessOptions& options)
{
    ChildProcessResult result;
    std::vector<std::string> argumentTexts {program.toStdString()};
    for (const QString& argument : arguments)
        argumentTexts.push_back(argument.toStdString());
    std::vector<std::string> environmentTexts = childEnvironment(options.environment);
    std::vector<char*> argv = pointersTo(argumentTexts);
    std::vector<char*> envp = pointersTo(environmentTexts);

    Pipe output;
    Pipe errors;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output.write, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(
        &actions, options.mergeErrors ? output.write : errors.write, STDERR_FILENO);
    pid_t child = -1;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While this process holds a write end, reading never reaches the end of the file. When errors
    // are merged, this also ends the unused error pipe at once, leaving `errors` empty.
    output.closeWrite();
    errors.closeWrite();
    if (spawned != 0) {
        result.errors = QByteArray("cannot start ") + argv[0];
        return result;
    }

    // Both pipes are read as they fill, so a child that writes much to either never blocks.
    const auto deadline = std::chrono::steady_clock::now() + options.timeout;
    std::array<std::pair<Pipe*, QByteArray*>, 2> streams {
        {{&output, &result.output}, {&errors, &result.errors}}};
    bool inTime = true;
    while (output.read >= 0 || errors.read >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The cast drops fractions, so with 0.4 ms left this counts as out of time.
        if (left.count() <= 0) {
            inTime = false;
            break;
        }
        // A stream already closed has descriptor -1, which poll skips, leaving its revents 0.
        std::array<pollfd, 2> polled {{{output.read, POLLIN, 0}, {errors.read, POLLIN, 0}}};
        if (::poll(polled.data(), polled.size(), int(left.count())) < 0 && errno != EINTR)
            break;
        for (std::size_t index = 0; index < streams.size(); ++index) {
            // A hang-up may come without POLLIN; the read must still happen, as its 0 is what
            // closes the stream and lets the loop end.
            if (!(polled[index].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char block[65536];
            const ssize_t read = ::read(streams[index].first->read, block, sizeof block);
            if (read > 0)
                streams[index].second->append(block, read);
            else if (read == 0 || errno != EINTR)
                streams[index].first->closeRead();
        }
    }
    // Killed before the wait below, which would otherwise last as long as the child does.
    if (!inTime)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    if (inTime && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}

} // namespace tessaroy::test
