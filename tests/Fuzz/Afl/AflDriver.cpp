// The process AFL++ runs for one fuzz target: `tessaroy_fuzz <target> <input file>` feeds the
// file to the target once inside a Qt application, as the tests do; a broken expectation aborts.
// This file is built without instrumentation (see CMakeLists.txt).
// `tessaroy_fuzz --list` names every target, one a line, for `make fuzz` to run when none are named.
#include "Targets/FuzzCheck.h"
#include "Targets/FuzzCorpus.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Made before the static initializers of the instrumented code run. afl-g++'s fork server starts
// at the first instrumented code, so every input's process is forked with the application made,
// which otherwise takes most of a run's time. It lives as long as the process.
__attribute__((constructor(101))) void makeApplication()
{
    static int argc = 1;
    static char name[] = "tessaroy_fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
}

} // namespace

int main(int argc, char** argv)
{
    using namespace tessaroy::fuzz;
    // The names `make fuzz` runs when none are given, one a line.
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const FuzzTarget& target : fuzzTargets())
            std::printf("%.*s\n", int(target.name.size()), target.name.data());
        std::fflush(nullptr);
        std::_Exit(0);
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: tessaroy_fuzz <target> <input file>\n       tessaroy_fuzz --list\n");
        return 2;
    }
    const FuzzTarget* target = findFuzzTarget(argv[1]);
    if (!target) {
        std::fprintf(stderr, "tessaroy_fuzz: no target %s\n", argv[1]);
        return 2;
    }
    // The run's temporary files, its targets' static ones too, go into a folder removed below.
    QTemporaryDir runFolder;
    if (!runFolder.isValid()) {
        std::fprintf(stderr, "tessaroy_fuzz: no temporary folder: %s\n", qPrintable(runFolder.errorString()));
        return 2;
    }
    qputenv("TMPDIR", QFile::encodeName(runFolder.path()));
    const std::vector<std::uint8_t> input = readFuzzInput(argv[2]);
    setCurrentFuzzInput(target->name, input);
    target->run(input);
    runFolder.remove();
    // Out without the teardown of the application and of the libraries, which takes longer
    // than most runs; every object the target made is gone already.
    std::fflush(nullptr);
    std::_Exit(0);
}
