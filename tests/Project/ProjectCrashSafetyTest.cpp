#include "Platform/Files/AtomicFileWrite.h"
#include "Project/ProjectBundle.h"
#include "Project/ProjectManager.h"
#include "ProjectTestFolder.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace tessaroy::project {
namespace {

constexpr const char* childBundleVariable = "TESSAROY_CRASH_TEST_BUNDLE";

// Run only as the child of the crash test: edits and saves the bundle until it is killed.
TEST(ProjectCrashChild, SavesUntilKilled)
{
    if (qEnvironmentVariableIsEmpty(childBundleVariable))
        GTEST_SKIP() << "runs only as the crash test's child process";
    ProjectManager store;
    const auto opened
        = awaited(store.openProject(QUrl::fromLocalFile(qEnvironmentVariable(childBundleVariable))));
    ASSERT_TRUE(opened) << opened.error().description().toStdString();
    const auto document = opened->document;
    std::printf("ready\n");
    std::fflush(stdout);
    // Rounds go on from the stored one, so the parent can tell that no save went back.
    // Mixer levels are clamped on load, so the round is told by the layers.
    const auto& stored = document->production->layers;
    for (int round = (stored.isEmpty() ? -1 : stored.first().value("round", -1)) + 1;; ++round) {
        ProjectMixer mixer = document->mixer;
        mixer.levels.insert(QStringLiteral("round"), round);
        document->mixer = mixer;
        ProjectMediaReference linked(QStringLiteral("/elsewhere/take%1.mov").arg(round),
            QStringLiteral("take%1.mov").arg(round), ProjectMediaReference::MediaType::video, true);
        document->addMediaReference(linked);
        const nlohmann::json stamp {{"round", round}};
        document->production = ProductionRecords {{stamp, stamp}, {stamp}, {}, {}, stamp};
        ASSERT_TRUE(awaited(store.saveProject(document)));
        std::printf("saved\n");
        std::fflush(stdout);
    }
}

QStringList temporaryFilesIn(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (platform::isAtomicWriteTemporaryFile(it.fileName()))
            found << it.filePath();
    }
    return found;
}

TEST(ProjectCrashSafety, EveryBundleOpensAfterAKillDuringRepeatedSaves)
{
    ProjectTestFolder folder;
    QUrl bundle;
    {
        ProjectManager store;
        const auto created = awaited(store.createProject(QStringLiteral("Crash"), ProjectTemplate::news,
            ProjectManifest::MediaPolicy::copy, folder.url()));
        ASSERT_TRUE(created);
        bundle = *created->document->projectURL();
        awaited(store.closeProject(bundle));
    }
    folder.write(QStringLiteral("Crash.tsproj/media/intro.mp4"), "video");

    constexpr int trials = 200;
    int previousRound = -1;
    // The kill lands anywhere within one save, however long saves take on this machine: the window
    // is the longest time between two saves seen so far.
    qint64 saveMicroseconds = 70'000;
    int killsInsideRecordWrites = 0;
    for (int trial = 0; trial < trials; ++trial) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromUtf8(childBundleVariable), bundle.toLocalFile());
        child.setProcessEnvironment(environment);
        child.start(
            QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ProjectCrashChild.*")});
        // Let a few saves complete (none in some trials), then kill at any point of the next.
        const int completedSaves = QRandomGenerator::global()->bounded(3);
        QByteArray output;
        QElapsedTimer sinceSaved;
        while ((!output.contains("ready") || output.count("saved") < completedSaves)
            && child.waitForReadyRead(20000)) {
            const QByteArray read = child.readAllStandardOutput();
            if (read.contains("saved")) {
                if (output.contains("saved"))
                    saveMicroseconds = std::max(saveMicroseconds, sinceSaved.nsecsElapsed() / 1000);
                sinceSaved.start();
            }
            output += read;
        }
        ASSERT_TRUE(output.contains("ready"))
            << "trial " << trial << ": " << child.readAllStandardError().toStdString();
        ASSERT_GE(output.count("saved"), completedSaves) << "trial " << trial;
        QThread::usleep(QRandomGenerator::global()->bounded(saveMicroseconds));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(20000));
        // Records that are not the ones the save set names, or a write left half done: the kill
        // came between the first record written and the save set, so the open must fall back.
        if (!ProjectBundle::holdsWholeSave(bundle.toLocalFile())
            || !temporaryFilesIn(bundle.toLocalFile()).isEmpty())
            ++killsInsideRecordWrites;

        ProjectManager store;
        const auto opened = awaited(store.openProject(bundle));
        ASSERT_TRUE(opened) << "trial " << trial << ": " << opened.error().description().toStdString();
        const ProjectState& document = *opened->document;
        EXPECT_EQ(document.manifest->title, QStringLiteral("Crash")) << "trial " << trial;
        EXPECT_EQ(document.routing->inputSources.size(), 2) << "trial " << trial;
        // The stored rounds never go back, and every record comes from one save: the round's layers
        // and scene, its studio set, and one linked take per round.
        const auto& storedLayers = document.production->layers;
        const int round = storedLayers.isEmpty() ? -1 : storedLayers.first().value("round", -2);
        EXPECT_GE(round, previousRound) << "trial " << trial;
        previousRound = round;
        const ProductionRecords& production = document.production.get();
        const qsizetype stamps = round < 0 ? 0 : 1;
        ASSERT_EQ(production.layers.size(), 2 * stamps) << "trial " << trial;
        ASSERT_EQ(production.scenes.size(), stamps) << "trial " << trial;
        for (const nlohmann::json& entry : production.layers + production.scenes)
            EXPECT_EQ(entry.value("round", -2), round) << "trial " << trial;
        EXPECT_EQ(production.studio.is_null() ? -1 : production.studio.value("round", -2), round)
            << "trial " << trial;
        qsizetype takes = 0;
        for (const ProjectMediaReference& reference : document.mediaReferences.get())
            takes += reference.isLinked ? 1 : 0;
        EXPECT_EQ(takes, round + 1) << "trial " << trial;
        for (const ProjectMediaReference& reference : document.mediaReferences.get())
            EXPECT_FALSE(reference.fileName.endsWith(QStringLiteral(".tmp"))) << "trial " << trial;
        EXPECT_TRUE(temporaryFilesIn(bundle.toLocalFile()).isEmpty()) << "trial " << trial;
        awaited(store.closeProject(bundle));
    }
    EXPECT_GE(previousRound, 0) << "no save ever completed before a kill";
    RecordProperty("killsInsideRecordWrites", killsInsideRecordWrites);
    EXPECT_GT(killsInsideRecordWrites, 0) << "no kill landed inside the record writes of a save";
}

} // namespace
} // namespace tessaroy::project
