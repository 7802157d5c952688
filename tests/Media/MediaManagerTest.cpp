// Importing into a real project bundle by copy and by link, finding the files again after the
// project is saved and reopened, relinking, collecting and the thumbnails the import leaves.
#include "Media/MediaManager.h"
#include "Media/MediaFileIdentity.h"
#include "Media/MediaThumbnailMaker.h"
#include "Media/ProjectMediaBridge.h"
#include "Platform/Media/MediaFixture.h"
#include "Platform/Runtime/CancellationSource.h"
#include "Platform/Runtime/MainThread.h"
#include "Project/ProjectManager.h"
#include "Project/ProjectState.h"

#include <qcoro/qcorotask.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

using namespace tessaroy;
using media::MediaManager;
using project::ProjectMediaReference;
using Policy = project::ProjectManifest::MediaPolicy;

namespace {

// Members are destroyed in reverse order, so the manager goes before the document and the store,
// and the folder with the bundle and the outside files is removed last.
class MediaImport : public ::testing::Test {
protected:
    // A failed assertion inside open() only leaves open(), but googletest still skips the test
    // body after a fatal failure in SetUp, so tests may use document without checking it.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        open(Policy::copy);
    }

    void TearDown() override
    {
        // The document is null when creating the project failed, or when reopen() stopped after
        // letting the old one go; there is then no URL to close.
        if (document)
            QCoro::waitFor(store.closeProject(*document->projectURL()));
    }

    // Each step waits for its coroutine to finish, so document is set when this returns, unless
    // the assertion has failed. Tests that need another policy pass it to import() instead.
    void open(Policy policy)
    {
        auto created
            = QCoro::waitFor(store.createProject(QStringLiteral("Show"), project::ProjectTemplate::blank,
                policy, QUrl::fromLocalFile(folder.filePath(QStringLiteral("projects")))));
        ASSERT_TRUE(created) << created.error().description().toStdString();
        document = created->document;
    }

    QString bundle() const { return document->projectURL()->toLocalFile(); }

    // Saves, closes and opens the project again, as a restart does.
    void reopen()
    {
        ASSERT_TRUE(QCoro::waitFor(store.saveProject(document)));
        // Copied while the document still exists, because the URL is read from it and is needed
        // twice after that.
        const QUrl url = *document->projectURL();
        QCoro::waitFor(store.closeProject(url));
        // Lets go of the old state before opening, so that a failed opening leaves null here
        // rather than a document that looks reopened.
        document.reset();
        auto opened = QCoro::waitFor(store.openProject(url));
        ASSERT_TRUE(opened) << opened.error().description().toStdString();
        document = opened->document;
    }

    // A file outside the project.
    QString outside(const QString& name, const QByteArray& bytes = "data")
    {
        // The name may contain a subfolder, which is why the parent of the finished path is
        // created and not just elsewhere. The default bytes are no playable media.
        const QString path = folder.filePath(QStringLiteral("elsewhere/") + name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // The suffix of the name decides the file format QImage writes. The picture is opaque red, so
    // any transparency found in a thumbnail comes from the card around it. A failure is an EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    QString picture(const QString& name, QSize size)
    {
        const QString path = folder.filePath(QStringLiteral("elsewhere/") + name);
        QDir().mkpath(QFileInfo(path).path());
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // The references made; the files left out and the copies' reports go where asked.
    std::expected<QList<ProjectMediaReference>, media::MediaError> import(const QStringList& paths,
        Policy policy, std::vector<double>* progress = nullptr,
        QList<MediaManager::FileFailure>* failures = nullptr,
        std::vector<MediaManager::CopyProgress>* copies = nullptr)
    {
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        // The null check sits inside the handler, so an import goes through the same call whether
        // or not the test wants the fractions.
        MediaManager::ProgressHandler filesDone = [progress](double fraction) {
            if (progress)
                progress->push_back(fraction);
        };
        // The thread check runs for every import in these tests, even when the reports are not
        // collected. It also means the vector is filled on the thread that later reads it, without
        // a lock.
        MediaManager::CopyProgressHandler copying = [copies](const MediaManager::CopyProgress& copy) {
            EXPECT_TRUE(platform::MainThread::isCurrent());
            if (copies)
                copies->push_back(copy);
        };
        // The handlers keep pointers to the caller's variables. That holds because waitFor does
        // not return before the import has finished.
        auto result = QCoro::waitFor(manager.importMedia(urls, document, policy, filesDone, copying));
        // Thumbnails are waited for separately from the import itself. Without this a test could
        // look for a picture that is still being made.
        QCoro::waitFor(manager.waitForThumbnails());
        if (!result)
            return std::unexpected(result.error());
        // Written only when the import as a whole succeeded; after an error the caller's list
        // keeps what it had. Files that fail one by one do not make the result an error.
        if (failures)
            *failures = result->failures;
        return result->imported;
    }

    QTemporaryDir folder;
    project::ProjectManager store;
    std::shared_ptr<project::ProjectState> document;
    // Stays the same across reopen(), so one manager serves the document before and after.
    MediaManager manager;
};

TEST_F(MediaImport, ByCopyTakesTheFirstFreeNameAndMeasuresTheSource)
{
    const QString clip = test::MediaFixture::h264Aac();
    ASSERT_FALSE(clip.isEmpty());
    // Takes both the plain name and the first numbered one, so the import has to go on to the
    // second number.
    QFile::copy(clip, bundle() + QStringLiteral("/media/clip.mp4"));
    QFile::copy(clip, bundle() + QStringLiteral("/media/clip_1.mp4"));
    // The source gets its own name outside the bundle, so the expected names do not depend on what
    // the fixture calls its file.
    const QString source = folder.filePath(QStringLiteral("elsewhere/clip.mp4"));
    QDir().mkpath(QFileInfo(source).path());
    ASSERT_TRUE(QFile::copy(clip, source));

    std::vector<double> progress;
    const auto imported = import({source}, Policy::copy, &progress);
    ASSERT_TRUE(imported);
    ASSERT_EQ(imported->size(), 1);
    const ProjectMediaReference& reference = imported->front();
    // clip.mp4 is taken, clip_1.mp4 is taken, clip_2.mp4 is free.
    EXPECT_EQ(reference.fileName, QStringLiteral("clip_2.mp4"));
    EXPECT_EQ(reference.relativePath, QStringLiteral("media/clip_2.mp4"));
    // Where the file came from is kept for a copy too, while the absolute path and the bookmark
    // belong to links and stay unset.
    EXPECT_EQ(reference.originalPath, source);
    EXPECT_FALSE(reference.isLinked);
    EXPECT_FALSE(reference.absolutePath);
    EXPECT_FALSE(reference.fileBookmark);
    EXPECT_EQ(reference.mediaType, ProjectMediaReference::MediaType::video);
    EXPECT_EQ(reference.fileSize, QFileInfo(source).size());
    ASSERT_TRUE(reference.duration);
    // The tolerance is there because a container's length need not be exactly that of the two
    // seconds of content.
    EXPECT_NEAR(*reference.duration, 2.0, 0.1);
    EXPECT_TRUE(QFileInfo::exists(bundle() + QStringLiteral("/media/clip_2.mp4")));
    // One file out of one gives a single report of 1/1.
    EXPECT_EQ(progress, std::vector<double> {1.0});
    ASSERT_EQ(document->mediaReferences->size(), 1);
    EXPECT_EQ(document->mediaReferences->front(), reference);
    EXPECT_TRUE(document->hasUnsavedChanges);

    // The thumbnail: the reference's id in upper case, 320 by 180.
    EXPECT_EQ(manager.thumbnailTaskIDs(), QList<QUuid> {reference.id()});
    // QImage is null both for a missing file and for one it cannot decode, so the next check
    // covers both.
    const QImage thumbnail(MediaManager::thumbnailPath(bundle(), reference.id()));
    ASSERT_FALSE(thumbnail.isNull());
    EXPECT_EQ(thumbnail.size(), QSize(320, 180));
    EXPECT_TRUE(MediaManager::thumbnailFileName(reference.id()).endsWith(QStringLiteral(".png")));
    // A UUID without braces has 36 characters, 32 hex digits and four hyphens. Qt writes it in
    // lower case, hence toUpper on the expected side.
    EXPECT_EQ(MediaManager::thumbnailFileName(reference.id()).left(36),
        reference.id().toString(QUuid::WithoutBraces).toUpper());
}

// A link is the mirror image of a copy: absolute path and bookmark are set and the relative path
// is not. The media folder stays empty, but the thumbnail is still written inside the bundle.
TEST_F(MediaImport, ByLinkWritesNothingIntoTheProject)
{
    const QString still = picture(QStringLiteral("board.png"), QSize(1000, 1000));
    const auto imported = import({still}, Policy::link);
    ASSERT_TRUE(imported);
    ASSERT_EQ(imported->size(), 1);
    const ProjectMediaReference& reference = imported->front();
    EXPECT_TRUE(reference.isLinked);
    EXPECT_EQ(reference.absolutePath, still);
    EXPECT_EQ(reference.originalPath, still);
    EXPECT_FALSE(reference.relativePath);
    ASSERT_TRUE(reference.fileBookmark);
    // Decodes the bookmark again to show that it carries the path and the size, which is what
    // later lets a replaced file be told from the linked one.
    const auto identity = media::MediaFileIdentity::fromBookmark(*reference.fileBookmark);
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->path, still);
    EXPECT_EQ(identity->size, QFileInfo(still).size());
    EXPECT_EQ(reference.mediaType, ProjectMediaReference::MediaType::image);
    EXPECT_FALSE(reference.duration);
    EXPECT_TRUE(QDir(bundle() + QStringLiteral("/media")).isEmpty());

    // A square picture is drawn 180 wide in the middle, transparent at the sides.
    const QImage thumbnail(MediaManager::thumbnailPath(bundle(), reference.id()));
    // The scale is 180/1000 = 0.18, so the picture covers x from 70 up to 250 and the full height.
    ASSERT_EQ(thumbnail.size(), QSize(320, 180));
    // x 10 lies in the left margin and x 160 in the middle of the red square.
    EXPECT_EQ(qAlpha(thumbnail.pixel(10, 90)), 0);
    EXPECT_EQ(qRed(thumbnail.pixel(160, 90)), 255);
}

// The missing file stands between two good ones, so the test shows both that the loss is reported
// and that the import carries on after it.
TEST_F(MediaImport, AFileThatFailsIsLeftOutAndTheOthersGoOn)
{
    const QString first = picture(QStringLiteral("one.png"), QSize(16, 9));
    const QString missing = folder.filePath(QStringLiteral("elsewhere/two.png"));
    const QString third = picture(QStringLiteral("three.png"), QSize(16, 9));
    std::vector<double> progress;
    QList<MediaManager::FileFailure> failures;
    const auto imported = import({first, missing, third}, Policy::copy, &progress, &failures);
    ASSERT_TRUE(imported);
    ASSERT_EQ(imported->size(), 2);
    // Named, with why.
    EXPECT_EQ(failures,
        (QList<MediaManager::FileFailure> {
            {QStringLiteral("two.png"), QStringLiteral("Failed to copy media: No file at this path.")}}));
    // No empty or partial file is left under the name of the one that failed.
    EXPECT_FALSE(QFileInfo::exists(bundle() + QStringLiteral("/media/two.png")));
    EXPECT_EQ((*imported)[0].fileName, QStringLiteral("one.png"));
    EXPECT_EQ((*imported)[1].fileName, QStringLiteral("three.png"));
    ASSERT_EQ(progress.size(), 2u);
    // The fraction is files imported over files asked for, and a failed file gives no report. The
    // third file is therefore the second success, 2/3, and the value never reaches 1 here.
    EXPECT_DOUBLE_EQ(progress[0], 1.0 / 3);
    EXPECT_DOUBLE_EQ(progress[1], 2.0 / 3);
    // The document holds the same references in the same order as the result.
    EXPECT_EQ(document->mediaReferences.get(), *imported);
}

TEST_F(MediaImport, ALongCopyIsReportedInStepsAndArrivesWhole)
{
    // About ten mebibytes of movie: two full steps, then the rest.
    const QString movie = test::MediaFixture::rawVideo();
    ASSERT_FALSE(movie.isEmpty());
    const qint64 size = QFileInfo(movie).size();
    // These two bounds fix the number of full steps at two whatever the exact size of the movie,
    // and the loop below relies on that.
    ASSERT_GT(size, 2 * MediaManager::copyProgressStep);
    ASSERT_LT(size, 3 * MediaManager::copyProgressStep);

    std::vector<MediaManager::CopyProgress> copies;
    std::vector<double> progress;
    const auto imported = import({movie}, Policy::copy, &progress, nullptr, &copies);
    ASSERT_TRUE(imported);
    ASSERT_EQ(imported->size(), 1);
    // A report comes for each full step only. The remainder, being shorter than a step, adds none;
    // the end of the file shows in the per-file progress instead.
    ASSERT_EQ(copies.size(), 2u);
    for (int step = 0; step < 2; ++step) {
        EXPECT_EQ(copies[step].fileName, QStringLiteral("long.avi"));
        // The count is a running total for the file: one step in the first report, two in the
        // second.
        EXPECT_EQ(copies[step].copiedBytes, (step + 1) * MediaManager::copyProgressStep);
        EXPECT_EQ(copies[step].totalBytes, size);
    }
    EXPECT_EQ(progress, std::vector<double> {1.0});
    QFile original(movie);
    QFile copy(bundle() + QStringLiteral("/media/long.avi"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
    // Compared inside EXPECT_TRUE so that a mismatch does not print both files' contents.
    EXPECT_TRUE(original.readAll() == copy.readAll());
    // The copy takes over the permissions of the source as well as its bytes.
    EXPECT_EQ(copy.permissions(), original.permissions());
}

TEST_F(MediaImport, OnlyFilesAreCopied)
{
    // Neither is read: a pipe would never end.
    const QString folderNamedLikeAPicture = folder.filePath(QStringLiteral("elsewhere/folder.png"));
    // The suffix says picture, so judging by the name alone would let this folder through.
    ASSERT_TRUE(QDir().mkpath(folderNamedLikeAPicture));
    const QString pipe = folder.filePath(QStringLiteral("elsewhere/pipe.png"));
    // Opening a pipe for reading waits until something opens it for writing, and nothing here
    // does. An import that tried would hang the test.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QList<MediaManager::FileFailure> failures;
    const auto imported = import({folderNamedLikeAPicture, pipe}, Policy::copy, nullptr, &failures);
    // The import succeeds even though no file got through; the two refusals are found only in the
    // failures.
    ASSERT_TRUE(imported);
    EXPECT_TRUE(imported->isEmpty());
    const QString reason = QStringLiteral("Failed to copy media: Not a file.");
    EXPECT_EQ(failures,
        (QList<MediaManager::FileFailure> {
            {QStringLiteral("folder.png"), reason}, {QStringLiteral("pipe.png"), reason}}));
    EXPECT_TRUE(QDir(bundle() + QStringLiteral("/media")).isEmpty());
}

TEST_F(MediaImport, NothingToImportAndNoProjectFolder)
{
    // An empty list is a success with nothing in it, and it must not mark the document as changed.
    const auto none = import({}, Policy::copy);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());
    EXPECT_FALSE(document->hasUnsavedChanges);

    // A state made directly, without the store, has no project URL and so no bundle to copy into.
    auto loose = std::make_shared<project::ProjectState>(project::ProjectTemplate::blank);
    std::vector<double> progress;
    // The whole import is refused, unlike a bad file, which only lands in the failures. The file
    // itself exists, so the missing project is the sole reason.
    const auto refused
        = QCoro::waitFor(manager.importMedia({QUrl::fromLocalFile(outside(QStringLiteral("a.mov")))}, loose,
            Policy::copy, [&](double fraction) { progress.push_back(fraction); }));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), media::MediaError::noProjectURL());
    EXPECT_EQ(refused.error().errorDescription(), QStringLiteral("No project URL specified"));
    // The refusal comes before any file is counted.
    EXPECT_TRUE(progress.empty());
}

TEST_F(MediaImport, ACancelledImportTakesNothing)
{
    platform::CancellationSource cancellation;
    // Cancelled before the import starts, so the outcome does not depend on timing.
    cancellation.cancel();
    const auto imported = QCoro::waitFor(
        manager.importMedia({QUrl::fromLocalFile(picture(QStringLiteral("a.png"), QSize(4, 4)))}, document,
            Policy::copy, {}, {}, cancellation.token()));
    // Cancelling is not an error of the whole import: the file that was not taken is listed as a
    // failure with that reason.
    ASSERT_TRUE(imported);
    EXPECT_TRUE(imported->imported.isEmpty());
    ASSERT_EQ(imported->failures.size(), 1);
    EXPECT_EQ(imported->failures[0].fileName, QStringLiteral("a.png"));
    EXPECT_EQ(
        imported->failures[0].reason, QStringLiteral("Failed to copy media: The import was cancelled."));
    EXPECT_TRUE(document->mediaReferences->isEmpty());
}

TEST_F(MediaImport, ReferencesComeBackAfterTheProjectIsReopened)
{
    const QString sound = test::MediaFixture::audioOnly();
    ASSERT_FALSE(sound.isEmpty());
    const QString copied = picture(QStringLiteral("still.png"), QSize(64, 36));
    // The copy is imported first and the link second, so before[0] is the copy and before[1] the
    // link. After reopening the order is the other way round.
    ASSERT_TRUE(import({copied}, Policy::copy));
    ASSERT_TRUE(import({sound}, Policy::link));
    const QList<ProjectMediaReference> before = document->mediaReferences.get();
    ASSERT_EQ(before.size(), 2);

    reopen();
    const QList<ProjectMediaReference> after = document->mediaReferences.get();
    ASSERT_EQ(after.size(), 2);
    // Linked first, then what the media folder holds; each keeps its identity and so its thumbnail.
    EXPECT_EQ(after[0], before[1]);
    // The link was compared whole, the copy only by its id and its place in the bundle.
    EXPECT_EQ(after[1].id(), before[0].id());
    EXPECT_EQ(after[1].relativePath, before[0].relativePath);
    for (const ProjectMediaReference& reference : after) {
        // The thumbnail's file name is made from the id, so a reference that came back with a new
        // id would lose its picture.
        EXPECT_TRUE(QFileInfo::exists(MediaManager::thumbnailPath(bundle(), reference.id())))
            << reference.fileName.toStdString();
        EXPECT_TRUE(QCoro::waitFor(manager.resolveMediaReference(reference, *document->projectURL())));
    }
    // Opening the project's media takes one manager, and so one thread, whatever it holds.
    const int managersBefore = MediaManager::managersMade();
    const QList<media::ProjectMediaFile> files = QCoro::waitFor(media::mediaFilesOf(document));
    EXPECT_EQ(MediaManager::managersMade() - managersBefore, 1);
    // The files come in the order of the document's references, the linked sound first and the
    // copied still second, each carrying the id of its reference.
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0].referenceID, after[0].id());
    EXPECT_EQ(files[0].file.fileType, media::MediaFileType::audio);
    EXPECT_EQ(files[1].referenceID, after[1].id());
    EXPECT_EQ(files[1].file.url, QUrl::fromLocalFile(bundle() + QStringLiteral("/media/still.png")));
}

TEST_F(MediaImport, AMovedLinkedFileIsStaleAndARelinkedOneResolves)
{
    // Five bytes of text under a movie's suffix: the name passes as video, and the contents do
    // not.
    const QString original = outside(QStringLiteral("take.mov"), "first");
    const auto imported = import({original}, Policy::link);
    // Not a playable movie: its duration cannot be read, so it is not imported.
    ASSERT_TRUE(imported);
    ASSERT_TRUE(imported->isEmpty());

    const QString still = picture(QStringLiteral("take.png"), QSize(8, 8));
    const auto linked = import({still}, Policy::link);
    ASSERT_TRUE(linked && linked->size() == 1);
    // A copy of its own, so it keeps the first path and bookmark while the document's reference is
    // renewed further down.
    ProjectMediaReference reference = linked->front();
    const QUrl project = *document->projectURL();

    auto found = QCoro::waitFor(manager.resolve(reference, project));
    ASSERT_TRUE(found);
    EXPECT_FALSE(found->bookmarkWasStale);
    EXPECT_EQ(found->url, QUrl::fromLocalFile(still));

    // Moved away: nothing at the path any more.
    const QString moved = folder.filePath(QStringLiteral("elsewhere/moved.png"));
    ASSERT_TRUE(QFile::rename(still, moved));
    // The bookmark does not follow a renamed file, so the resolution fails until the reference is
    // relinked.
    EXPECT_FALSE(QCoro::waitFor(manager.resolve(reference, project)));

    // Another file put in its place: the path leads there, the bookmark says it is not the one.
    picture(QStringLiteral("take.png"), QSize(20, 20));
    found = QCoro::waitFor(manager.resolve(reference, project));
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->bookmarkWasStale);
    // resolve() only offers the new bookmark. The reference passed in still holds the old one, and
    // storing the new one is left to resolveInDocument().
    ASSERT_TRUE(found->renewedBookmark);
    // Resolving in the document renews the bookmark there; the next resolution is fresh.
    EXPECT_TRUE(QCoro::waitFor(manager.resolveInDocument(document, reference.id())));
    // The refused movie left no reference behind, so the first one is the still.
    const ProjectMediaReference renewed = document->mediaReferences->front();
    // Both resolutions looked at the same unchanged file and so arrived at the same bookmark.
    EXPECT_EQ(renewed.fileBookmark, found->renewedBookmark);
    EXPECT_FALSE(QCoro::waitFor(manager.resolve(renewed, project))->bookmarkWasStale);

    // Pointed at the moved file, it is found there; the reference passed in is unchanged.
    const auto relinked = QCoro::waitFor(manager.relinkMedia(reference, QUrl::fromLocalFile(moved)));
    ASSERT_TRUE(relinked);
    EXPECT_EQ(relinked->absolutePath, moved);
    // The id survives relinking, so whatever refers to the media by id, such as its thumbnail,
    // still fits.
    EXPECT_EQ(relinked->id(), reference.id());
    EXPECT_EQ(reference.absolutePath, still);
    found = QCoro::waitFor(manager.resolve(*relinked, project));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->url, QUrl::fromLocalFile(moved));
    EXPECT_FALSE(found->bookmarkWasStale);

    // A link cannot be pointed at a path where no file is.
    EXPECT_FALSE(
        QCoro::waitFor(manager.relinkMedia(reference, QUrl::fromLocalFile(folder.filePath("gone.png")))));
}

TEST_F(MediaImport, ResolutionNeverLeavesItsWay)
{
    const QUrl project = *document->projectURL();
    // The file really exists, so each refusal below comes from the way the path is given and not
    // from a missing file.
    const QString elsewhere = outside(QStringLiteral("secret.mov"));
    ProjectMediaReference linked(
        elsewhere, QStringLiteral("secret.mov"), ProjectMediaReference::MediaType::video, true);
    // Neither bookmark nor absolute path: the original path is not consulted.
    EXPECT_FALSE(QCoro::waitFor(manager.resolveMediaReference(linked, project)));
    // A bookmark that cannot be decoded is passed over, and the absolute path is used instead.
    linked.fileBookmark = QByteArray("not a bookmark");
    linked.absolutePath = elsewhere;
    EXPECT_EQ(QCoro::waitFor(manager.resolveMediaReference(linked, project)), QUrl::fromLocalFile(elsewhere));

    ProjectMediaReference copied(
        elsewhere, QStringLiteral("secret.mov"), ProjectMediaReference::MediaType::video, false);
    // A copy without a relative path resolves to nothing, although its original path leads to an
    // existing file.
    EXPECT_FALSE(QCoro::waitFor(manager.resolveMediaReference(copied, project)));
    // A relative path read from a file may not lead out of the bundle, by dots or by a link.
    copied.relativePath = QStringLiteral("media/../../../elsewhere/secret.mov");
    // The first step up only cancels media; the other two climb out of the bundle.
    EXPECT_FALSE(QCoro::waitFor(manager.resolveMediaReference(copied, project)));
    // An absolute path in the relative field is refused as well.
    copied.relativePath = elsewhere;
    EXPECT_FALSE(QCoro::waitFor(manager.resolveMediaReference(copied, project)));
    // The link's own name lies inside the media folder, so comparing path text would accept it.
    // Only following it shows that the target is outside.
    ASSERT_TRUE(QFile::link(elsewhere, bundle() + QStringLiteral("/media/link.mov")));
    copied.relativePath = QStringLiteral("media/link.mov");
    EXPECT_FALSE(QCoro::waitFor(manager.resolveMediaReference(copied, project)));
    // The counterpart to the refusals: a real file inside the bundle resolves even when written
    // with a dot step, and the URL comes back without the dot.
    QFile::copy(elsewhere, bundle() + QStringLiteral("/media/real.mov"));
    copied.relativePath = QStringLiteral("media/./real.mov");
    EXPECT_EQ(QCoro::waitFor(manager.resolveMediaReference(copied, project)),
        QUrl::fromLocalFile(bundle() + QStringLiteral("/media/real.mov")));
}

TEST_F(MediaImport, CollectingCopiesLinkedFilesAndKeepsLinkingWhenOneFails)
{
    // Two files with the same name from different folders, which must not overwrite each other in
    // the one media folder.
    const QString a = picture(QStringLiteral("a/interview.png"), QSize(8, 8));
    const QString b = picture(QStringLiteral("b/interview.png"), QSize(8, 8));
    const QString c = picture(QStringLiteral("c.png"), QSize(8, 8));
    // The manifest is read as a copy, changed and assigned back. The project was created with the
    // copy policy, so it has to be link first for the later change to show.
    project::ProjectManifest manifest = document->manifest.get();
    manifest.mediaPolicy = Policy::link;
    document->manifest = manifest;
    ASSERT_TRUE(import({a, b, c}, Policy::link));
    ASSERT_EQ(document->mediaReferences->size(), 3);
    // Removed after the import, so the reference exists but its file cannot be found.
    QFile::remove(c);

    std::vector<double> progress;
    auto collected = QCoro::waitFor(
        manager.collectAllMedia(document, [&](double fraction) { progress.push_back(fraction); }));
    ASSERT_TRUE(collected);
    EXPECT_EQ(collected->collected, 2);
    ASSERT_EQ(collected->failures.size(), 1);
    EXPECT_EQ(collected->failures[0].fileName, QStringLiteral("c.png"));
    EXPECT_FALSE(collected->failures[0].reason.isEmpty());
    // Here a file that fails also counts as done, so three files give three reports and the last
    // is 1.0. The import's fraction counts successes only.
    EXPECT_EQ(progress, (std::vector<double> {1.0 / 3, 2.0 / 3, 1.0}));
    const QList<ProjectMediaReference> references = document->mediaReferences.get();
    EXPECT_FALSE(references[0].isLinked);
    // The first interview.png finds its name free, and the second moves on to interview_1.png.
    EXPECT_EQ(references[0].relativePath, QStringLiteral("media/interview.png"));
    EXPECT_EQ(references[1].fileName, QStringLiteral("interview_1.png"));
    EXPECT_EQ(references[1].relativePath, QStringLiteral("media/interview_1.png"));
    EXPECT_FALSE(references[1].fileBookmark);
    EXPECT_FALSE(references[1].absolutePath);
    // While one link remains, the policy stays link too.
    EXPECT_TRUE(references[2].isLinked);
    EXPECT_EQ(document->manifest->mediaPolicy, Policy::link);
    // Collecting copies and does not move, so the source is still there.
    EXPECT_TRUE(QFileInfo::exists(a));

    // Once the last one can be reached, a second run finishes the job and the policy becomes copy.
    picture(QStringLiteral("c.png"), QSize(8, 8));
    // Only the remaining link is collected, so the count is 1 and not 3; files already in the
    // bundle are left alone. The progress handler may be omitted.
    collected = QCoro::waitFor(manager.collectAllMedia(document));
    ASSERT_TRUE(collected);
    EXPECT_EQ(*collected, (MediaManager::CollectResult {1, {}}));
    EXPECT_EQ(document->manifest->mediaPolicy, Policy::copy);

    auto loose = std::make_shared<project::ProjectState>(project::ProjectTemplate::blank);
    EXPECT_EQ(QCoro::waitFor(manager.collectAllMedia(loose)).error(), media::MediaError::noProjectURL());
}

TEST_F(MediaImport, AThumbnailIsMadeForEachKind)
{
    const QString clip = test::MediaFixture::h264Aac();
    const QString sound = test::MediaFixture::audioOnly();
    const QString wide = picture(QStringLiteral("wide.png"), QSize(4000, 1000));
    // The order matters below: index 1 is the sound and index 2 the wide picture.
    const auto imported = import({clip, sound, wide}, Policy::link);
    ASSERT_TRUE(imported);
    ASSERT_EQ(imported->size(), 3);
    for (const ProjectMediaReference& reference : *imported) {
        const QImage thumbnail(MediaManager::thumbnailPath(bundle(), reference.id()));
        ASSERT_EQ(thumbnail.size(), QSize(320, 180)) << reference.fileName.toStdString();
    }
    // A wide picture: 320 by 80 at y 50.
    const QImage wideThumbnail(MediaManager::thumbnailPath(bundle(), (*imported)[2].id()));
    // The scale is 320/4000 = 0.08, so the picture covers y from 50 up to 130. Row 45 is just
    // above it and row 55 just inside.
    EXPECT_EQ(qAlpha(wideThumbnail.pixel(160, 45)), 0);
    EXPECT_EQ(qAlpha(wideThumbnail.pixel(160, 55)), 255);
    // A sound's card is blue.
    const QImage card(MediaManager::thumbnailPath(bundle(), (*imported)[1].id()));
    // A pixel near the corner shows the card's background.
    EXPECT_EQ(card.pixelColor(2, 2), QColor(0, 122, 255));
    // The thumbnails folder holds no half-written file.
    for (const QString& name :
        QDir(bundle() + QStringLiteral("/thumbnails")).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(name.endsWith(QStringLiteral(".tmp"))) << name.toStdString();
}

} // namespace

TEST(MediaFileOperations, FreeNamesBesideATakenOne)
{
    QTemporaryDir folder;
    // The files are empty, since only their existence counts for the naming.
    const auto touch = [&](const QString& name) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    const QString clip = folder.filePath(QStringLiteral("clip.mov"));
    EXPECT_EQ(MediaManager::resolveFileNameConflict(clip), clip);
    touch(QStringLiteral("clip_1.mov"));
    // A taken numbered name does not matter as long as the plain one is free.
    EXPECT_EQ(MediaManager::resolveFileNameConflict(clip), clip);
    touch(QStringLiteral("clip.mov"));
    // Now the plain name is taken as well, and clip_1.mov already was, so 2 is the first free
    // number.
    EXPECT_EQ(MediaManager::resolveFileNameConflict(clip), folder.filePath(QStringLiteral("clip_2.mov")));
    touch(QStringLiteral("a.b.mov"));
    // The number goes before the last dot, so a.b counts as the base name and only mov as the
    // suffix.
    EXPECT_EQ(MediaManager::resolveFileNameConflict(folder.filePath(QStringLiteral("a.b.mov"))),
        folder.filePath(QStringLiteral("a.b_1.mov")));
    touch(QStringLiteral("notes"));
    EXPECT_EQ(MediaManager::resolveFileNameConflict(folder.filePath(QStringLiteral("notes"))),
        folder.filePath(QStringLiteral("notes_1.")));
}

TEST(MediaFileOperations, KindsFromTheSharedTable)
{
    using Type = ProjectMediaReference::MediaType;
    // None of these files exists: the kind is read from the suffix alone, in any mix of upper and
    // lower case.
    EXPECT_EQ(MediaManager::determineMediaType(QUrl::fromLocalFile("/a/PHOTO.JPG")), Type::image);
    EXPECT_EQ(MediaManager::determineMediaType(QUrl::fromLocalFile("/a/Photo.Heic")), Type::image);
    EXPECT_EQ(MediaManager::determineMediaType(QUrl::fromLocalFile("/a/track.FLAC")), Type::audio);
    // Video is the fallback for a suffix the table does not know and for a name without one.
    EXPECT_EQ(MediaManager::determineMediaType(QUrl::fromLocalFile("/a/file.txt")), Type::video);
    EXPECT_EQ(MediaManager::determineMediaType(QUrl::fromLocalFile("/a/noextension")), Type::video);
}

TEST(MediaThumbnails, PicturesAreFittedInsideTheCard)
{
    using media::MediaThumbnailMaker;
    // The smaller of 320/width and 180/height is the scale and the rest is split evenly. 1920 by
    // 1080 fits exactly at 1/6; 1000 by 1000 at 0.18 leaves (320 - 180) / 2 = 70 at each side;
    // 4000 by 1000 at 0.08 leaves (180 - 80) / 2 = 50 above and below.
    EXPECT_EQ(MediaThumbnailMaker::fittedRect(QSizeF(1920, 1080)), QRectF(0, 0, 320, 180));
    EXPECT_EQ(MediaThumbnailMaker::fittedRect(QSizeF(1000, 1000)), QRectF(70, 0, 180, 180));
    EXPECT_EQ(MediaThumbnailMaker::fittedRect(QSizeF(4000, 1000)), QRectF(0, 50, 320, 80));
    // The wave is decoration with a random term: two cards differ.
    EXPECT_NE(MediaThumbnailMaker::audioThumbnail(), MediaThumbnailMaker::audioThumbnail());
}
