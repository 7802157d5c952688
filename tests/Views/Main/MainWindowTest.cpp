// The main window offscreen on a production built through its factory: the start-up and its
// failure view, the three panes and their compact form, the inspector and its springs, media tiles
// loading to preview with their late change notice, TAKE and AUTO, monitors that keep one size, the
// toolbar, the recording badge and finalisation card, the output controls and the streaming settings.
#include "MainWindowFixture.h"
#include "Views/AnotherPlatformsWords.h"

#include "Director/DirectorViewModel.h"
#include "Effects/EffectDragItem.h"
#include "Effects/EffectManager.h"
#include "Media/MediaManager.h"
#include "Platform/Media/MediaFixture.h"
#include "Platform/Secrets/SecretServiceStore.h"
#include "Platform/Settings/UserDefaults.h"
#include "Platform/Ui/FontRole.h"
#include "Production/PreviewProgramManager.h"
#include "Project/ProjectState.h"
#include "Support/PrivateTestSession.h"
#include "Views/Controls/ViewMotion.h"
#include "Views/Main/AIEngineerPopoverContent.h"
#include "Views/Main/AIEngineerToolbarButton.h"
#include "Views/Main/CollapsibleSection.h"
#include "Views/Main/EffectDragButton.h"
#include "Views/Main/EffectsSourceView.h"
#include "Views/Main/FinalizationHUDOverlay.h"
#include "Views/Main/FinalizationHUDView.h"
#include "Views/Main/LiveProductionLayoutView.h"
#include "Views/Main/MediaImportProgress.h"
#include "Views/Main/MediaSourceView.h"
#include "Views/Main/OutputControlsPanel.h"
#include "Views/Main/PreviewProgramCenterView.h"
#include "Views/Main/ProductionInitializationFailureView.h"
#include "Views/Main/SettingsView.h"
#include "Views/Main/SourcesPanel.h"
#include "Views/Main/StudioSelectorSheet.h"
#include "Views/Main/TopToolbarView.h"
#include "Views/Main/VirtualCameraButton.h"
#include "Views/Main/VirtualSourceView.h"
#include "Views/Monitor/BusMonitorView.h"
#include "Views/Monitor/CameraDeviceButton.h"
#include "Views/Monitor/VirtualCameraDrag.h"
#include "Views/Shell/LiquidGlassButton.h"
#include "Views/Style/TahoeDesign.h"
#include "Views/Switcher/AudioLevelMeter.h"
#include "Views/ViewMotionOn.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <algorithm>
#include <set>

using namespace tessaroy;

using namespace tessaroy::views;
using test::MainWindowFixture;
using WindowDisplay = ContentView::Display;
using test::spinFor;
using test::spinUntil;

namespace {

// An empty subclass gives these tests a suite name of their own while folder, rig, clock and
// factory come from the fixture. GoogleTest makes a new object for each test, so the fixture's
// counters and switches, such as `builds` and `withVirtualStudio`, start from their defaults in
// every test.
class MainWindow : public MainWindowFixture { };

using tessaroy::test::MotionOn;

// QImage picks the file format from the suffix of `name`, so callers must pass one it can write,
// such as `.png`. ASSERT macros can't be used in a function that returns a value, so a failed save
// is noted as a failure of the test and the path is returned all the same.
QString picture(const QString& folder, const QString& name)
{
    QImage image(64, 36, QImage::Format_RGB32);
    // A QImage made from a size and a format starts with undefined pixels, so it is filled before
    // it is saved.
    image.fill(Qt::green);
    const QString path = QDir(folder).filePath(name);
    EXPECT_TRUE(image.save(path));
    return path;
}

// A still picture as the window's media list holds it.
media::MediaFile stillFile(const QString& folder)
{
    // Built by hand and not imported: the file stays in the temporary folder and the project gets
    // no media reference for it. `name` must be set first, because the path is made from it.
    media::MediaFile still;
    still.name = QStringLiteral("still.png");
    still.url = QUrl::fromLocalFile(picture(folder, still.name));
    still.fileType = media::MediaFileType::image;
    return still;
}

// Follows one successful start. The checks before `running()` read the window before the event
// loop has turned, while it can't yet have a toolbar; those after it read the finished window.
TEST_F(MainWindow, StartsTheProductionWithProgressThenShowsTheMainContent)
{
    openProject(QStringLiteral("Evening Show"));
    ContentView& view = makeWindow();
    EXPECT_EQ(view.display(), WindowDisplay::initializing);
    EXPECT_FALSE(view.toolbar());
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("initializingLabel"))->text(),
        QStringLiteral("Initializing Production Manager..."));
    // Fatal on purpose: the toolbar, the live layout and the production are dereferenced below,
    // and they exist only once the display has reached `running`.
    ASSERT_TRUE(running());
    // The fixture's factory raises `builds` as its first step, so a count of one means that
    // showing the window and waiting for it asked for a single production.
    EXPECT_EQ(builds, 1);
    ASSERT_TRUE(view.toolbar());
    ASSERT_TRUE(view.liveLayout());
    EXPECT_TRUE(view.productionManager()->isVirtualStudioActive);
    // An empty program: recording is not available.
    EXPECT_FALSE(rig.recordingService.isRecordActionAvailable);
    EXPECT_EQ(view.toolbar()->findChild<QLabel*>(QStringLiteral("projectTitle"))->text(),
        QStringLiteral("Evening Show"));
}

// The toolbar exists some turns before the display says `running`, and the test uses that gap. Its
// waiting condition doubles as a probe: each poll made during the gap checks that the unfinished
// parts stay hidden and notes how many sections the inspector has so far.
TEST_F(MainWindow, BuildsItsMainContentOverSeveralTurnsBehindTheInitialisingView)
{
    openProject(QStringLiteral("Show"));
    ContentView& view = makeWindow();
    // The toolbar's existence marks the start of the gap. From here on the probe can dereference
    // the toolbar and the live layout without waiting for either.
    ASSERT_TRUE(spinUntil([&] { return view.toolbar() != nullptr; }));
    const auto* initializing = view.findChild<QLabel*>(QStringLiteral("initializingLabel"));
    // A set keeps distinct counts, so it doesn't matter how often the loop polls between two steps
    // of the build. Polls that see 0, 1, 1, 2 leave three entries.
    std::set<qsizetype> sectionsSeen;
    ASSERT_TRUE(spinUntil([&] {
        if (view.display() == WindowDisplay::running)
            return true;
        // Nothing of a half-built window is shown, nor its production offered to the menus.
        EXPECT_TRUE(initializing->isVisible());
        EXPECT_FALSE(view.toolbar()->isVisible());
        EXPECT_FALSE(view.productionManager());
        sectionsSeen.insert(view.liveLayout()->sections().size());
        return false;
    }));
    // More than two distinct counts are needed because a build done in one go could show at most
    // two, none and all. A third value is an intermediate state, which proves that the event loop
    // ran between sections.
    EXPECT_GT(sectionsSeen.size(), 2u);
    EXPECT_FALSE(initializing->isVisible());
    EXPECT_TRUE(view.toolbar()->isVisible());
    EXPECT_TRUE(view.productionManager());
    // The count is compared with the title list rather than a number, so a section added to the
    // list must be built as well before the window may call itself running.
    EXPECT_EQ(view.liveLayout()->sections().size(), LiveProductionLayoutView::sectionTitles.size());
}

// Covers the window going away in the middle of its build, when a production already exists but
// the window hasn't yet offered it. The production must still be counted as being released and
// that count must come back to zero.
TEST_F(MainWindow, AWindowClosedWhileItsMainContentIsBuiltReleasesItsProduction)
{
    openProject(QStringLiteral("Show"));
    ContentView& view = makeWindow();
    ASSERT_TRUE(spinUntil([&] { return view.toolbar() != nullptr; }));
    // Guards the point of the test: had the build already finished, closing the window would be an
    // ordinary close and the checks below would say nothing about an interrupted one.
    ASSERT_EQ(view.display(), WindowDisplay::initializing);
    // Destroys the window at once, so the reference `view` is dangling from here on. What follows
    // may use only the static counter of ContentView.
    window.reset();
    // The build's next turn finds the window gone.
    spinFor(std::chrono::milliseconds(100));
    // The long limit allows for a slow machine; the wait ends as soon as the count is zero.
    // TearDown makes the same check, but here it belongs to the case under test.
    EXPECT_TRUE(
        spinUntil([] { return ContentView::productionsBeingReleased() == 0; }, std::chrono::seconds(60)));
}

// Traces three start-ups through the fixture's `failBuilds`. The first build lowers it from 2 to 1
// and fails, the first retry lowers it to 0 and fails, and the second retry finds 0 and succeeds,
// so `builds` reads 1, 2 and 3.
TEST_F(MainWindow, AFailedStartShowsWhyAndRetryBuildsAgainOnce)
{
    openProject(QStringLiteral("Show"));
    // Must be set before the window is made, because the window begins its start-up by itself. The
    // factory makes a build fail by handing the production a system device function that returns
    // null.
    failBuilds = 2;
    ContentView& view = makeWindow();
    ASSERT_TRUE(spinUntil([&] { return view.display() == WindowDisplay::failed; }));
    ProductionInitializationFailureView* failure = view.failureView();
    EXPECT_TRUE(failure->isVisible());
    EXPECT_FALSE(failure->message().isEmpty());
    // The error kept by the window and the text on the failure view must be the same. The optional
    // may be dereferenced here because the display has reached `failed`.
    EXPECT_EQ(*view.productionInitializationError(), failure->message());
    EXPECT_EQ(failure->findChild<QLabel*>(QStringLiteral("failureTitle"))->text(),
        QStringLiteral("Tessaroy Couldn’t Start"));
    QTest::mouseClick(failure->supportButton(), Qt::LeftButton);
    EXPECT_EQ(supportOpened, 1);
    // Asking for support is no retry: the failure view must stay up so that its retry button can
    // still be pressed.
    EXPECT_EQ(view.display(), WindowDisplay::failed);

    // Retry and the initialising view both ask; one start-up runs.
    QTest::mouseClick(failure->retryButton(), Qt::LeftButton);
    // The display alone can't tell the second failure from the first. Requiring that no start-up
    // is in progress as well keeps a `failed` read while the retry is still working from ending
    // the wait too early.
    ASSERT_TRUE(spinUntil(
        [&] { return view.display() == WindowDisplay::failed && !view.isInitializingProductionManager(); }));
    // A second start-up queued by the same press would need the event loop to show itself. These
    // 50 ms give it the chance to raise `builds` to 3 before the count is checked.
    spinFor(std::chrono::milliseconds(50));
    EXPECT_EQ(builds, 2);
    QTest::mouseClick(failure->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(running());
    EXPECT_EQ(builds, 3);
}

// Checks the arrangement at rest: the sizes of the panes, the inspector's sections opening and
// closing by a click on their header, and the width at which the centre turns compact. No motion
// guard is held here, and angles are read from `chevronDegrees()`, the value a section has been
// set to.
TEST_F(MainWindow, ThreePanesWithAFixedInspectorAndACompactCentre)
{
    openProject(QStringLiteral("Show"));
    ContentView& view = makeWindow(QSize(1600, 900));
    ASSERT_TRUE(running());
    LiveProductionLayoutView* live = view.liveLayout();
    ASSERT_EQ(live->splitter()->count(), 3);
    EXPECT_EQ(live->sourcesPanel()->minimumWidth(), 280);
    EXPECT_EQ(live->sourcesPanel()->maximumWidth(), 400);
    EXPECT_EQ(live->inspector()->width(), LiveProductionLayoutView::inspectorWidth);

    QStringList titles;
    for (CollapsibleSection* section : live->sections()) {
        titles << section->title();
        EXPECT_TRUE(section->isExpanded());
        EXPECT_EQ(section->chevronDegrees(), 90);
        EXPECT_TRUE(section->content());
    }
    EXPECT_EQ(titles, LiveProductionLayoutView::sectionTitles);
    // A click on the header closes the section; its content is gone, not hidden.
    CollapsibleSection* scenes = live->sections().front();
    // The click lands 4 pixels from the header's right end, away from title and chevron, so the
    // whole width of the header must react. The later click names no position and QTest then uses
    // the centre.
    QTest::mouseClick(scenes->header(), Qt::LeftButton, {}, QPoint(scenes->header()->width() - 4, 5));
    EXPECT_FALSE(scenes->isExpanded());
    EXPECT_FALSE(scenes->content());
    EXPECT_EQ(scenes->chevronDegrees(), 0);
    QTest::mouseClick(scenes->header(), Qt::LeftButton);
    EXPECT_TRUE(scenes->content());

    PreviewProgramCenterView* centre = live->centre();
    // The blank template turns studio mode on; this part of the test wants it off.
    view.productionManager()->previewProgramManager().setStudioModeEnabled(false);
    // 900 is the first width that isn't compact. Zero counts as not compact either, so a centre
    // that hasn't been given a size yet doesn't start in the compact form.
    EXPECT_TRUE(PreviewProgramCenterView::isCompact(899));
    EXPECT_FALSE(PreviewProgramCenterView::isCompact(900));
    EXPECT_FALSE(PreviewProgramCenterView::isCompact(0));
    // The centre is resized directly, past the splitter. A visible widget gets its resize event
    // before `resize()` returns, so `compact()` can be read on the next line without turning the
    // event loop.
    centre->resize(899, 600);
    EXPECT_TRUE(centre->compact());
    centre->resize(900, 600);
    EXPECT_FALSE(centre->compact());
    // With studio mode off only PROGRAM is shown, and TAKE and AUTO wait for a preview.
    EXPECT_FALSE(centre->previewBlock()->isVisible());
    EXPECT_TRUE(centre->programBlock()->isVisible());
    EXPECT_FALSE(centre->takeButton()->isEnabled());
    EXPECT_FALSE(centre->autoButton()->isEnabled());
}

// The window suppresses its animations until `initialAnimationHold` has passed on the manual
// clock. The test performs the same clicks before and after that moment: before it, changes must
// be complete when the click returns; after it, they must take time.
TEST_F(MainWindow, SectionsAndModesChangeAtOnceUntilTheFirstMomentsArePastThenOnTheirSpring)
{
    // Named so that it lasts for the whole test; an unnamed object would be destroyed at the end
    // of its own statement and the motion setting would be gone before the window is built.
    const MotionOn motion;
    openProject(QStringLiteral("Show"));
    ContentView& view = makeWindow();
    ASSERT_TRUE(running());
    // `running()` looks at the display alone. The start-up flag is awaited as well, so that the
    // start is over before the clock is moved and the hold is measured.
    ASSERT_TRUE(spinUntil([&] { return !view.isInitializingProductionManager(); }));
    CollapsibleSection* layers = view.liveLayout()->sections()[1];
    EXPECT_EQ(layers->shownChevronDegrees(), 90);
    EXPECT_FALSE(layers->isAnimating());

    // Just after start-up the section closes without turning.
    QTest::mouseClick(layers->header(), Qt::LeftButton);
    EXPECT_FALSE(layers->isAnimating());
    EXPECT_EQ(layers->shownChevronDegrees(), 0);
    QTest::mouseClick(layers->header(), Qt::LeftButton);
    EXPECT_EQ(layers->shownChevronDegrees(), 90);
    // The label is looked up anew on each call because it exists only while a fade runs. A pointer
    // kept from an earlier call would dangle once that fade has ended.
    const auto fade = [&] { return view.findChild<QLabel*>(QStringLiteral("productionAreaFade")); };
    QTest::mouseClick(view.toolbar()->virtualModeButton(), Qt::LeftButton);
    QTest::mouseClick(view.toolbar()->liveModeButton(), Qt::LeftButton);
    EXPECT_FALSE(fade());

    // The rig's clock moves only when it is advanced, so the hold can't run out during a slow
    // start. Stopping one millisecond short and then adding that millisecond pins the end of the
    // hold to its exact moment.
    rig.devices.clock.advance(ContentView::initialAnimationHold - std::chrono::milliseconds(1));
    EXPECT_TRUE(view.state().suppressInitialAnimations);
    rig.devices.clock.advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(view.state().suppressInitialAnimations);

    // Afterwards it turns and folds on its spring; the content leaves the section at once.
    QTest::mouseClick(layers->header(), Qt::LeftButton);
    // Two things are told apart: the content is gone as soon as the click returns, while the angle
    // shown is still above zero because the spring has only begun. On opening, in the same way,
    // the content is there before the chevron has finished turning.
    EXPECT_FALSE(layers->content());
    EXPECT_TRUE(layers->isAnimating());
    EXPECT_GT(layers->shownChevronDegrees(), 0);
    ASSERT_TRUE(spinUntil([&] { return !layers->isAnimating(); }));
    EXPECT_EQ(layers->shownChevronDegrees(), 0);
    QTest::mouseClick(layers->header(), Qt::LeftButton);
    ASSERT_TRUE(layers->content());
    EXPECT_TRUE(layers->isAnimating());
    ASSERT_TRUE(spinUntil([&] { return !layers->isAnimating(); }));
    EXPECT_EQ(layers->shownChevronDegrees(), 90);
    EXPECT_TRUE(layers->content()->isVisible());

    // A switch of mode fades the page left away over the new one.
    QTest::mouseClick(view.toolbar()->virtualModeButton(), Qt::LeftButton);
    // The new page is already visible underneath while the label fades, so the switch itself
    // doesn't wait for the animation. The last wait requires that the label is removed, since one
    // left behind would cover the page.
    ASSERT_TRUE(fade());
    EXPECT_TRUE(view.findChild<QWidget*>(QStringLiteral("virtualProductionView"))->isVisible());
    ASSERT_TRUE(spinUntil([&] { return fade() == nullptr; }));
}

// Follows one file all the way: chooser, copy into the project, state list, tile, preview,
// program. Import and tile creation finish over later turns of the event loop and are waited for;
// loading to preview and TAKE take effect within the click.
TEST_F(MainWindow, AnImportedFileBecomesATileThatLoadsToPreviewAndTakeSendsItToProgram)
{
    openProject(QStringLiteral("Show"));
    ContentView& view = makeWindow();
    ASSERT_TRUE(running());
    production::PreviewProgramManager& switcher = view.productionManager()->previewProgramManager();
    switcher.setStudioModeEnabled(true);
    // Choosing the tab through the state builds its view before the assignment returns, which is
    // why `findChild` can look for it on the next line without waiting.
    view.state().selectedTab = MainWindowState::mediaTab;
    auto* media = view.findChild<MediaSourceView*>();
    ASSERT_TRUE(media);
    EXPECT_TRUE(media->findChild<QWidget*>(QStringLiteral("mediaEmptyState"))->isVisibleTo(media));

    // The add button asks the window for its file chooser, which imports into the project.
    chosenFiles = {QUrl::fromLocalFile(picture(folder.path(), QStringLiteral("card.png")))};
    // The fixture's chooser opens no dialog and returns whatever `chosenFiles` holds at that
    // moment, so the list has to be filled before this press.
    QTest::mouseClick(media->findChild<QPushButton*>(QStringLiteral("addMediaButton")), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return view.state().mediaFiles->size() == 1; }));
    EXPECT_FALSE(view.state().showingFilePicker);
    const QString bundle = coordinator.currentProjectState.get()->projectURL()->toLocalFile();
    const media::MediaFile file = view.state().mediaFiles->front();
    // `openProject` uses the copy policy by default, so the listed address must point into the
    // project's own `media` folder and not at the picture in the temporary folder.
    EXPECT_EQ(file.url, QUrl::fromLocalFile(bundle + QStringLiteral("/media/card.png")));
    EXPECT_EQ(coordinator.currentProjectState.get()->mediaReferences->size(), 1);
    // The tile is waited for on its own, after the state's list: the grid may follow a change of
    // that list in a later turn.
    ASSERT_TRUE(spinUntil([&] { return media->tiles().size() == 1; }));
    auto* tile = qobject_cast<QAbstractButton*>(media->tiles().front());
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->text(), QStringLiteral("card.png"));

    QTest::mouseClick(tile, Qt::LeftButton);
    ASSERT_TRUE(switcher.previewSource->asMedia());
    EXPECT_EQ(switcher.previewSource->asMedia()->file, file);
    PreviewProgramCenterView* centre = view.liveLayout()->centre();
    EXPECT_TRUE(centre->previewBlock()->isVisible());
    EXPECT_TRUE(centre->takeButton()->isEnabled());
    EXPECT_EQ(
        centre->findChild<QLabel*>(QStringLiteral("previewFileName"))->text(), QStringLiteral("card.png"));

    QTest::mouseClick(centre->takeButton(), Qt::LeftButton);
    ASSERT_TRUE(switcher.programSource->asMedia());
    EXPECT_EQ(switcher.programSource->asMedia()->file, file);
    // TAKE moves the source and leaves nothing on preview. With preview empty there is nothing
    // more to take, and so the button must be disabled again.
    EXPECT_TRUE(switcher.previewSource->isNone());
    EXPECT_FALSE(centre->takeButton()->isEnabled());
    // Something is on program: recording is available.
    EXPECT_TRUE(rig.recordingService.isRecordActionAvailable);
    // A quick import shows no progress, not even once its moment has passed, and no report.
    rig.devices.clock.advance(MediaImportProgress::revealDelay);
    // The delay has just been passed on the manual clock. The dialog would therefore show here if
    // the finished import had left its reveal timer running.
    EXPECT_FALSE(view.findChild<QProgressDialog*>(QStringLiteral("importMediaProgress")));
    EXPECT_FALSE(view.findChild<QMessageBox*>(QStringLiteral("importMediaReport")));
}

// Uses two files in one import, one that succeeds slowly and one that fails. The progress dialog
// must appear only after its delay and vanish with the import, and the report must name the
// failing file without holding back the other.
TEST_F(MainWindow, ALongImportShowsItsProgressAfterAMomentAndNamesTheFileThatFailed)
{
    openProject(QStringLiteral("Show"));
    ContentView& view = makeWindow();
    ASSERT_TRUE(running());
    // About ten mebibytes of movie, and a file no demuxer takes.
    const QString movie = test::MediaFixture::rawVideo();
    ASSERT_FALSE(movie.isEmpty());
    const QString broken = QDir(folder.path()).filePath(QStringLiteral("broken.mov"));
    ASSERT_TRUE(QFile::copy(test::MediaFixture::garbage(), broken));

    // A QCoro task starts running when it is called, so the import is under way from here. The
    // task is kept because `isReady()` later tells when it has ended.
    auto importing = view.importFiles({QUrl::fromLocalFile(movie), QUrl::fromLocalFile(broken)});
    const auto progressDialog
        = [&] { return view.findChild<QProgressDialog*>(QStringLiteral("importMediaProgress")); };
    // Nothing has advanced the clock yet, so the delay can't have passed and no dialog may exist,
    // however long the lines above took in real time.
    EXPECT_FALSE(progressDialog());
    // Still running after its moment (it cannot end without the main loop): the progress shows.
    rig.devices.clock.advance(MediaImportProgress::revealDelay);
    QProgressDialog* dialog = progressDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_FALSE(dialog->accessibleName().isEmpty());
    auto* bar = dialog->findChild<QProgressBar*>();
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->accessibleName().isEmpty());
    int highest = bar->value();
    QString named;
    // The bar is gone once the import ends, so its highest value and the label's text are copied
    // out while it moves. `named` is overwritten at each change, hence the check below also
    // requires that the last movement came under the movie's name. The connection ends with the
    // bar.
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
        highest = std::max(highest, value);
        named = dialog->labelText();
    });
    ASSERT_TRUE(spinUntil([&] { return importing.isReady(); }, std::chrono::seconds(60)));
    // The copy's steps moved the bar and named the file before it ended.
    EXPECT_GT(highest, 0);
    EXPECT_TRUE(named.contains(QStringLiteral("long.avi"))) << named.toStdString();
    // Checked in the same turn in which the task was found ready: the dialog must go before the
    // import reports its end, not some time after it.
    EXPECT_FALSE(progressDialog());

    auto* report = view.findChild<QMessageBox*>(QStringLiteral("importMediaReport"));
    ASSERT_TRUE(report);
    // Only the start of the text is compared. What follows the last colon is the detail of the
    // failure and is left open, so its wording may change without breaking this test.
    EXPECT_TRUE(report->informativeText().startsWith(
        QStringLiteral("could not import broken.mov: Failed to extract metadata: ")))
        << report->informativeText().toStdString();
    EXPECT_FALSE(report->informativeText().contains(QStringLiteral("long.avi")));
    ASSERT_EQ(view.state().mediaFiles->size(), 1);
    EXPECT_EQ(view.state().mediaFiles->front().name, QStringLiteral("long.avi"));
}

// Three imports meet the window at awkward moments: one finished before the window exists, one
// begun while its production is being built, and one still running when another project opens. The
// first two must end up as one tile each, the third as none.
TEST_F(MainWindow, ADropDuringStartUpIsListedOnceAndTilesStayWithTheirProject)
{
    openProject(QStringLiteral("Show"));
    {
        // A separate manager imports into the project before there is a window, which stands for
        // media added in an earlier session. Its thumbnails are awaited so that no work of the
        // manager is left when it goes out of scope.
        media::MediaManager manager;
        const auto earlier = QCoro::waitFor(
            manager.importMedia({QUrl::fromLocalFile(picture(folder.path(), QStringLiteral("earlier.png")))},
                coordinator.currentProjectState.get(), project::ProjectManifest::MediaPolicy::copy));
        ASSERT_TRUE(earlier && earlier->imported.size() == 1);
        QCoro::waitFor(manager.waitForThumbnails());
    }
    ContentView& view = makeWindow();
    // Makes sure that the drop really comes during start-up. Otherwise the merge of dropped and
    // loaded media, which is what the list below checks, would not take place.
    ASSERT_EQ(view.display(), WindowDisplay::initializing);
    // What a drop does, while the production is still being built.
    auto dropped
        = view.importFiles({QUrl::fromLocalFile(picture(folder.path(), QStringLiteral("dropped.png")))});
    ASSERT_TRUE(running());
    // Returns the names in list order and keeps duplicates, so that a file listed twice, or in the
    // wrong order, shows up in the comparison.
    const auto names = [&] {
        QStringList listed;
        for (const media::MediaFile& file : view.state().mediaFiles.get())
            listed << file.name;
        return listed;
    };
    // Once the import has ended and the project's media are loaded, each file is a tile once.
    ASSERT_TRUE(
        spinUntil([&] { return dropped.isReady() && names().contains(QStringLiteral("earlier.png")); }));
    // The project's own media come first and the dropped file after them, although the drop was
    // asked for before the window had finished starting.
    EXPECT_EQ(names(), (QStringList {QStringLiteral("earlier.png"), QStringLiteral("dropped.png")}));
    EXPECT_EQ(coordinator.currentProjectState.get()->mediaReferences->size(), 2);

    // An import that ends after the next project opened leaves no tile in it.
    auto late = view.importFiles({QUrl::fromLocalFile(picture(folder.path(), QStringLiteral("late.png")))});
    const auto next
        = QCoro::waitFor(coordinator.createNewProject(QStringLiteral("Next"), project::ProjectTemplate::blank,
            project::ProjectManifest::MediaPolicy::copy, QUrl::fromLocalFile(folder.path())));
    ASSERT_TRUE(next);
    ASSERT_TRUE(spinUntil([&] { return late.isReady(); }));
    EXPECT_TRUE(names().isEmpty()) << names().join(u',').toStdString();
}

// Selecting a tile owes a second change notice `settleDelay` later. The test records who announced
// and when on the manual clock, then checks the exact moment, the count and the order, and finally
// that closing the tab delivers a notice that is still owed.
TEST_F(MainWindow, ATileSelectionAnnouncesAChangeOnceTheSourceHasSettled)
{
    openProject(QStringLiteral("Show"));
    ContentView& view = makeWindow();
    ASSERT_TRUE(running());
    production::UnifiedProductionManager& production = *view.productionManager();
    production::PreviewProgramManager& switcher = production.previewProgramManager();
    const media::MediaFile still = stillFile(folder.path());
    // Put straight into the window's state, so the tile's file needs no import and the project
    // stays as it was.
    view.state().mediaFiles = QList<media::MediaFile> {still};
    view.state().selectedTab = MainWindowState::mediaTab;
    // Leaving the tab deletes this view. A QPointer turns null when that happens, which the end of
    // the test uses as proof that the view is gone.
    QPointer<MediaSourceView> media = view.findChild<MediaSourceView*>();
    ASSERT_TRUE(media);

    // Who announced a change, and when on the window's clock.
    std::vector<std::pair<QString, std::int64_t>> notices;
    // Makes a slot that adds a name and the clock's time to the list. The clock is captured by
    // reference, so the time is read when the notice comes and not when the slot is made.
    const auto note = [&](const char* who) {
        return [&notices, &clock = rig.devices.clock, who] {
            notices.emplace_back(QString::fromLatin1(who), clock.nowNanoseconds());
        };
    };
    // Declared after `notices`, the bag is destroyed before it. The slots write into that vector,
    // so they must be disconnected while it still exists.
    platform::SubscriptionBag subscriptions;
    subscriptions += switcher.objectWillChange.connect(&view, note("switcher"));
    subscriptions += production.objectWillChange.connect(&view, note("production"));
    const auto announcedAt = [&](std::int64_t when) {
        // Looks for a switcher notice with the production's notice directly after it, both at the
        // given time. Writing `index + 1 < size` also handles an empty list, where `size - 1`
        // would wrap round to a huge unsigned number.
        for (std::size_t index = 0; index + 1 < notices.size(); ++index) {
            if (notices[index] == std::pair(QStringLiteral("switcher"), when)
                && notices[index + 1] == std::pair(QStringLiteral("production"), when))
                return true;
        }
        return false;
    };

    const std::int64_t clicked = rig.devices.clock.nowNanoseconds();
    media->select(still);
    media->select(still);
    spinFor(std::chrono::milliseconds(20));
    // Both sides are turned into nanoseconds, the unit of the clock. The 20 ms spent in `spinFor`
    // before this line don't count, because real time doesn't move the manual clock.
    const std::int64_t settled = clicked + std::chrono::nanoseconds(MediaSourceView::settleDelay).count();
    rig.devices.clock.advance(MediaSourceView::settleDelay - std::chrono::milliseconds(1));
    EXPECT_FALSE(announcedAt(settled));
    // Drops the notices that came with the selections themselves, so that what is counted next can
    // only come from the last millisecond.
    notices.clear();
    rig.devices.clock.advance(std::chrono::milliseconds(1));
    // Each selection gives its own notice, the switcher's before the production's.
    EXPECT_EQ(std::count(notices.begin(), notices.end(), std::pair(QStringLiteral("switcher"), settled)), 2);
    EXPECT_TRUE(announcedAt(settled));

    // Leaving the tab before the notice is due gives it at once.
    notices.clear();
    media->select(still);
    const std::int64_t left = rig.devices.clock.nowNanoseconds();
    view.state().selectedTab = MainWindowState::cameras;
    // An object deleted with `deleteLater` goes only when its deferred-delete event is handled.
    // Sending these events by hand removes the view here, without running the rest of the event
    // loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(media.isNull());
    EXPECT_TRUE(announcedAt(left));
}

// Drives an automatic transition frame by frame on the manual clock. The preview is loaded
// directly, without a tile, since only the way from AUTO to the program matters here.
TEST_F(MainWindow, AutoRunsTheOneSecondTransitionThenTakes)
{
    openProject(QStringLiteral("Show"));
    ContentView& view = makeWindow();
    ASSERT_TRUE(running());
    production::PreviewProgramManager& switcher = view.productionManager()->previewProgramManager();
    switcher.setStudioModeEnabled(true);
    const media::MediaFile still = stillFile(folder.path());
    switcher.loadToPreview(production::ContentSource::media(still));
    PreviewProgramCenterView* centre = view.liveLayout()->centre();
    ASSERT_TRUE(centre->autoButton()->isEnabled());
    QTest::mouseClick(centre->autoButton(), Qt::LeftButton);
    EXPECT_TRUE(switcher.isTransitioning);
    // One frame is 16,666,667 ns, so 60 ticks make 1,000,000,020 ns, just past one second, and the
    // 61st is the slack. The loop ends early once the program has a source; if it hasn't by then,
    // the assertion below fails instead of the test hanging.
    for (int tick = 0; tick < 61 && switcher.programSource->isNone(); ++tick) {
        rig.devices.clock.advance(std::chrono::nanoseconds(16'666'667));
        // Advancing the clock fires what is due. The short spin lets work queued by it run before
        // the next frame.
        spinFor(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(switcher.programSource->asMedia());
    EXPECT_EQ(switcher.programSource->asMedia()->file, still);
    EXPECT_FALSE(switcher.isTransitioning);
}

// Changes one value at a time in the project, the stream, the recording service and the window's
// state, and reads the toolbar directly after each. Nothing spins in between, so the toolbar must
// follow these changes within the assignment or the click.
TEST_F(MainWindow, ToolbarShowsTheProjectModeStreamingAndRecord)
{
    openProject(QStringLiteral("Show"));
    ContentView& view = makeWindow();
    ASSERT_TRUE(running());
    TopToolbarView* toolbar = view.toolbar();
    // The dot follows the project's own flag as it changes.
    std::shared_ptr<project::ProjectState> document = coordinator.currentProjectState;
    // The production keeps an unsaved flag of its own. It is cleared so that the two expectations
    // below depend on the project's flag alone.
    view.productionManager()->hasUnsavedChanges = false;
    document->markSaved();
    EXPECT_FALSE(toolbar->unsavedDot()->isVisibleTo(toolbar));
    document->markUnsaved();
    EXPECT_TRUE(toolbar->unsavedDot()->isVisibleTo(toolbar));

    EXPECT_EQ(toolbar->streamingIndicator()->text(), QStringLiteral("OFFLINE"));
    // `streaming` is the object that the fixture's factory handed to this window, so setting its
    // property stands for a stream that has gone live without any network.
    streaming->isPublishing = true;
    EXPECT_EQ(toolbar->streamingIndicator()->text(), QStringLiteral("LIVE"));
    QTest::mouseClick(toolbar->virtualModeButton(), Qt::LeftButton);
    EXPECT_EQ(view.state().productionMode.get(), ProductionMode::virtualStudio);
    // The streaming indicator belongs to live mode. `isVisibleTo` asks whether it would show if
    // the toolbar were shown, so the answer doesn't depend on the toolbar's own visibility.
    EXPECT_FALSE(toolbar->findChild<QWidget*>(QStringLiteral("streamingIndicator"))->isVisibleTo(toolbar));
    EXPECT_TRUE(view.findChild<QWidget*>(QStringLiteral("virtualProductionView"))->isVisible());
    // The virtual studio runs: its indicator, a green dot and the name in the caption font, in green.
    auto* virtualText = toolbar->findChild<QLabel*>(QStringLiteral("virtualStudioIndicatorText"));
    EXPECT_TRUE(virtualText->isVisibleTo(toolbar));
    EXPECT_EQ(virtualText->font(), platform::font(platform::FontRole::caption));
    EXPECT_EQ(virtualText->palette().color(QPalette::WindowText), TahoeDesign::SystemColors::green);
    // Window values survive the switch of mode.
    view.state().streamKey = QStringLiteral("abc");
    QTest::mouseClick(toolbar->liveModeButton(), Qt::LeftButton);
    EXPECT_TRUE(view.liveLayout()->isVisible());
    EXPECT_EQ(view.state().streamKey.get(), QStringLiteral("abc"));

    EXPECT_EQ(toolbar->recordButton()->text(), QStringLiteral("Record"));
    EXPECT_EQ(toolbar->recordButton()->toolTip(), QStringLiteral("Start/Stop Recording"));
    QTest::mouseClick(toolbar->recordButton(), Qt::LeftButton);
    // The recording service of the rig notes the container of each start it is asked for. One
    // entry means that one press asked for one recording.
    ASSERT_EQ(rig.recordingService.containers.size(), 1u);
    EXPECT_EQ(toolbar->recordButton()->text(), QStringLiteral("Stop"));
    rig.recordingService.outputURL = QUrl::fromLocalFile(QStringLiteral("/tmp/Take 1.mov"));
    // While recording, the tooltip changes from the general help text to the name of the file,
    // without its folder.
    EXPECT_EQ(toolbar->recordButton()->toolTip(), QStringLiteral("Take 1.mov"));

    // Studio mode from the menu.
    view.productionManager()->previewProgramManager().setStudioModeEnabled(false);
    // Switched off from the outside first, so the action must have followed the switcher.
    // Triggering it then has to turn studio mode on, which shows that both directions are
    // connected.
    EXPECT_FALSE(toolbar->studioModeAction()->isChecked());
    toolbar->studioModeAction()->trigger();
    EXPECT_TRUE(view.productionManager()->previewProgramManager().studioModeEnabled);
    toolbar->targetFPSActions().back()->trigger();
    EXPECT_EQ(view.productionManager()->previewProgramManager().targetFPS.get(), 120.0);
}

// The first part pins down how seconds become text; the second puts 75 seconds into the service,
// and the badge must show one minute and fifteen.
TEST_F(MainWindow, TheRecordingBadgeShowsTheElapsedTime)
{
    EXPECT_EQ(PreviewProgramCenterView::formatElapsed(0), QStringLiteral("00:00"));
    EXPECT_EQ(PreviewProgramCenterView::formatElapsed(59.4), QStringLiteral("00:59"));
    // Seconds are rounded to the nearest whole before they are split, so 59.5 becomes 60 and
    // carries into the minutes. Hours appear from 3600 on and don't wrap at a day: 25 × 3600 + 61
    // gives 25:01:01.
    EXPECT_EQ(PreviewProgramCenterView::formatElapsed(59.5), QStringLiteral("01:00"));
    EXPECT_EQ(PreviewProgramCenterView::formatElapsed(3599), QStringLiteral("59:59"));
    EXPECT_EQ(PreviewProgramCenterView::formatElapsed(3600), QStringLiteral("1:00:00"));
    EXPECT_EQ(PreviewProgramCenterView::formatElapsed(25 * 3600 + 61), QStringLiteral("25:01:01"));

    openProject(QStringLiteral("Show"));
    ContentView& view = makeWindow();
    ASSERT_TRUE(running());
    QLabel* badge = view.liveLayout()->centre()->recordingBadge();
    EXPECT_FALSE(badge->isVisibleTo(view.liveLayout()));
    rig.recordingService.isRecording = true;
    rig.recordingService.elapsed = 75.0;
    EXPECT_TRUE(badge->isVisibleTo(view.liveLayout()));
    // Only the end of the text is compared, so a mark in front of the word is free to change.
    EXPECT_TRUE(badge->text().endsWith(QStringLiteral("REC 01:15")));
    EXPECT_EQ(badge->toolTip(), QStringLiteral("Recording"));
}

// Works in three steps: the card's percentage text, cards built on their own for a table of
// service states, and an overlay on a bare host whose card slides in, is redrawn, is closed and
// comes back during its own exit. The window itself isn't needed.
TEST_F(MainWindow, TheFinalisationCardFollowsTheRecordingService)
{
    const MotionOn motion;
    // The percentage is cut off, not rounded: 45.6 becomes 45 and 99.9 becomes 99. The card
    // therefore can't say 100% before the work has ended.
    EXPECT_EQ(FinalizationHUDView::percentageText(0.456), QStringLiteral("45%"));
    EXPECT_EQ(FinalizationHUDView::percentageText(0.999), QStringLiteral("99%"));
    EXPECT_EQ(FinalizationHUDView::percentageText(0), QStringLiteral("0%"));
    EXPECT_EQ(FinalizationHUDView::percentageText(1.0), QStringLiteral("100%"));

    // What the card shows for each state of the service.
    struct Case {
        double progress;
        const char* status;
        bool hasFile;
        qint64 size;
        bool completed;
        bool showsSize;
    };
    // Completion needs both a progress of 1.0 and the status "Completed"; rows two and three each
    // lack one of them. The size is shown only for a completed card that has a file name and a
    // size above zero, which the last two rows take away in turn.
    const Case cases[] = {{0.0, "Exporting…", true, 0, false, false},
        {1.0, "Finalizing…", true, 5'000'000, false, false},
        {0.5, "Completed", true, 5'000'000, false, false}, {1.0, "Completed", true, 12'300'000, true, true},
        {1.0, "Completed", true, 0, true, false}, {1.0, "Completed", false, 12'300'000, true, false}};
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.progress << " " << test.status << " file " << test.hasFile);
        // A fresh service for each row keeps one row's file size out of the next. It is declared
        // before the card, so the card, which reads it, is destroyed first.
        test::NotedRecordingService service;
        service.completedFileSize = test.size;
        const auto filename = test.hasFile ? std::optional(QStringLiteral("Take.mov")) : std::nullopt;
        FinalizationHUDView card(
            test.progress, QString::fromUtf8(test.status), filename, [] {}, service);
        EXPECT_EQ(card.completed(), test.completed);
        EXPECT_EQ(card.findChild<QLabel*>(QStringLiteral("finalizationTitle"))->text(),
            test.completed ? QStringLiteral("Recording Complete") : QStringLiteral("Finalizing Recording"));
        EXPECT_EQ(card.findChild<QLabel*>(QStringLiteral("finalizationFileName")) != nullptr, test.hasFile);
        EXPECT_EQ(card.findChild<QLabel*>(QStringLiteral("finalizationFileSize")) != nullptr, test.showsSize);
        EXPECT_EQ(
            card.findChild<QPushButton*>(QStringLiteral("openRecordingButton")) != nullptr, test.completed);
        // The two branches together say that the percentage label exists exactly when the card
        // isn't completed: present, the row must be unfinished; absent, it must be finished.
        if (auto* percent = card.findChild<QLabel*>(QStringLiteral("finalizationPercent"))) {
            EXPECT_FALSE(test.completed);
            EXPECT_EQ(percent->text(), FinalizationHUDView::percentageText(test.progress));
            EXPECT_EQ(card.findChild<QLabel*>(QStringLiteral("finalizationStatus"))->text(),
                QString::fromUtf8(test.status));
        } else {
            EXPECT_TRUE(test.completed);
        }
    }

    test::NotedRecordingService service;
    QWidget host;
    host.resize(800, 600);
    host.show();
    // Service and host are declared before the overlay and so outlive it. The overlay keeps
    // working with both until its destructor has run.
    FinalizationHUDOverlay overlay(&host, service);
    EXPECT_FALSE(overlay.card());
    service.isFinalizing = true;
    service.finalizeStatusText = QStringLiteral("Exporting…");
    service.outputURL = QUrl::fromLocalFile(QStringLiteral("/tmp/Take.mov"));
    // It slides in from the trailing edge and comes to rest 16 in from the corner.
    bool slid = false;
    // The condition also watches the movement. A poll that finds the card sliding notes it and
    // checks that the card is never left of its resting place, so it must come in from the right.
    // `slid` then proves that there was a movement to see.
    ASSERT_TRUE(spinUntil([&] {
        if (overlay.isSliding() && overlay.card()) {
            slid = true;
            EXPECT_GE(overlay.card()->x(), overlay.restingGeometry().x());
        }
        return overlay.card() && !overlay.isSliding();
    }));
    EXPECT_TRUE(slid);
    EXPECT_EQ(overlay.card()->geometry(), overlay.restingGeometry());
    EXPECT_LE(overlay.card()->width(), 360);
    // `QRect::right()` is the last pixel inside the rectangle, one less than x plus width. With a
    // host 800 wide and a margin of 16 that gives 783.
    EXPECT_EQ(overlay.card()->geometry().right(), 800 - FinalizationHUDOverlay::margin - 1);
    EXPECT_EQ(overlay.card()->findChild<QLabel*>(QStringLiteral("finalizationFileName"))->text(),
        QStringLiteral("Take.mov"));

    // Progress redraws the card where it stands.
    service.finalizeProgress = 0.5;
    // The card and its label are fetched on every poll, because a redraw may replace them and a
    // pointer from before the change could then be dead.
    ASSERT_TRUE(spinUntil([&] {
        auto* percent = overlay.card()
            ? overlay.card()->findChild<QLabel*>(QStringLiteral("finalizationPercent"))
            : nullptr;
        return percent && percent->text() == QStringLiteral("50%");
    }));
    EXPECT_FALSE(overlay.isSliding());
    service.completedFileSize = 12'300'000;
    service.finalizeProgress = 1.0;
    service.finalizeStatusText = QStringLiteral("Completed");
    ASSERT_TRUE(spinUntil([&] { return overlay.card() && overlay.card()->completed(); }));

    // Closed, it slides away and stays away while the service finalises.
    QPointer<FinalizationHUDView> closed = overlay.card();
    QTest::mouseClick(
        closed->findChild<QPushButton*>(QStringLiteral("finalizationCloseButton")), Qt::LeftButton);
    EXPECT_FALSE(service.showFinalizationHUD);
    ASSERT_TRUE(spinUntil([&] { return overlay.card() == nullptr; }));
    EXPECT_TRUE(overlay.isSliding());
    EXPECT_TRUE(closed);
    ASSERT_TRUE(spinUntil([&] { return closed.isNull(); }));
    EXPECT_EQ(host.size(), QSize(800, 600)) << "the card takes no room of its host";

    // A card that comes while the last one still slides away is shown where it rests.
    service.showFinalizationHUD = true;
    ASSERT_TRUE(spinUntil([&] { return overlay.card() && !overlay.isSliding(); }));
    service.showFinalizationHUD = false;
    // The flag is cleared and set again while the old card is still leaving. The new card must get
    // its own resting place and must not inherit the position or the end of the running exit.
    ASSERT_TRUE(spinUntil([&] { return overlay.card() == nullptr; }));
    ASSERT_TRUE(overlay.isSliding());
    service.showFinalizationHUD = true;
    ASSERT_TRUE(spinUntil([&] { return overlay.card() && !overlay.isSliding(); }));
    EXPECT_TRUE(overlay.card()->isVisible());
    EXPECT_EQ(overlay.card()->geometry(), overlay.restingGeometry());

    // The flag that allows the card is still set here, so the card has to go because the
    // finalising has ended.
    service.isFinalizing = false;
    spinFor(std::chrono::milliseconds(20));
    EXPECT_FALSE(overlay.card());
}

// The card floats over the main content as its top layer, 16 in from its bottom-trailing corner,
// and the layout keeps no room for it: the monitors stand where they stood without it. It goes with
// the window's production: the next project opens without it.
TEST_F(MainWindow, TheFinalizationCardFloatsInTheCornerAndGoesWithItsProduction)
{
    openProject(QStringLiteral("Show"));
    ContentView& view = makeWindow();
    ASSERT_TRUE(running());
    const auto inView
        = [&](const QWidget& widget) { return QRect(widget.mapTo(&view, QPoint(0, 0)), widget.size()); };
    // Lets the layout come to rest before its rectangles are recorded; otherwise a late layout
    // pass would look like room taken by the card.
    spinFor(std::chrono::milliseconds(50));
    const char* const laidOut[] = {"inspector", "switcherControlBar", "programMonitorBox"};
    QList<QRect> before;
    for (const char* name : laidOut)
        before << inView(*view.findChild<QWidget*>(QString::fromLatin1(name)));
    auto& service = rig.recordingService;
    service.isFinalizing = true;
    service.finalizeProgress = 1.0;
    service.finalizeStatusText = QStringLiteral("Completed");
    FinalizationHUDOverlay* overlay = view.finalizationOverlay();
    ASSERT_TRUE(spinUntil([&] { return overlay->card() && !overlay->isSliding(); }));
    spinFor(std::chrono::milliseconds(50));
    // Rectangles are mapped into the view's coordinates because the card and the laid-out widgets
    // have different parents.
    const QRect card = inView(*overlay->card());
    EXPECT_EQ(card.right(), view.width() - FinalizationHUDOverlay::margin - 1);
    EXPECT_EQ(card.bottom(), view.height() - FinalizationHUDOverlay::margin - 1);
    // `childAt` returns the topmost visible child at a point, which may be a label inside the
    // card. So either the card itself or something within it counts as the card lying on top.
    QWidget* top = view.childAt(card.center());
    EXPECT_TRUE(top == overlay->card() || overlay->card()->isAncestorOf(top));
    for (std::size_t index = 0; index < std::size(laidOut); ++index) {
        SCOPED_TRACE(laidOut[index]);
        EXPECT_EQ(inView(*view.findChild<QWidget*>(QString::fromLatin1(laidOut[index]))), before[index]);
    }

    // The recording service belongs to the rig and outlives the window, and `isFinalizing` is
    // still true. The old window must therefore clear the flag that shows the card, or the next
    // window, built on the same service, would open with it.
    window.reset();
    EXPECT_FALSE(service.showFinalizationHUD);
    EXPECT_FALSE(service.hasProduction);
    ContentView& next = makeWindow();
    ASSERT_TRUE(running());
    spinFor(std::chrono::milliseconds(20));
    EXPECT_FALSE(next.finalizationOverlay()->card());
}

// Walks the output panel from its address presets through its audio choice to starting and
// stopping a stream. The stream is the fixture's noted one, whose answers are set by hand, so each
// outcome of a start can be produced in turn.
TEST_F(MainWindow, OutputControlsPresetsAudioFieldsAndAStopThatWinsOverAStart)
{
    openProject(QStringLiteral("Show"));
    ContentView& view = makeWindow();
    ASSERT_TRUE(running());
    auto* panel = view.findChild<OutputControlsPanel*>();
    ASSERT_TRUE(panel);
    MainWindowState& state = view.state();
    EXPECT_EQ(panel->serverField()->text(), QStringLiteral("rtmp://live.twitch.tv/app"));
    EXPECT_EQ(panel->platformPicker()->currentText(), QStringLiteral("Twitch"));

    panel->serverField()->clear();
    // Typed key by key, so the state must follow the field's edits. The platform picker keeps its
    // choice although the address no longer matches that preset.
    QTest::keyClicks(panel->serverField(), QStringLiteral("rtmp://mine/app"));
    EXPECT_EQ(state.rtmpURL.get(), QStringLiteral("rtmp://mine/app"));
    EXPECT_EQ(panel->platformPicker()->currentText(), QStringLiteral("Twitch"));
    panel->platformPicker()->setCurrentText(QStringLiteral("YouTube"));
    EXPECT_EQ(state.rtmpURL.get(), QStringLiteral("rtmp://a.rtmp.youtube.com/live2"));
    panel->platformPicker()->setCurrentText(QStringLiteral("Facebook"));
    EXPECT_EQ(state.rtmpURL.get(), QStringLiteral("rtmp://live-api-s.facebook.com:80/rtmp/"));
    // Unlike the named platforms, "Custom" brings no address of its own: what the last preset
    // wrote stays in the field, ready to be edited.
    panel->platformPicker()->setCurrentText(QStringLiteral("Custom"));
    EXPECT_EQ(state.rtmpURL.get(), QStringLiteral("rtmp://live-api-s.facebook.com:80/rtmp/"));
    EXPECT_EQ(panel->serverField()->text(), state.rtmpURL.get());

    using Source = production::StreamingViewModelInterface::AudioSource;
    EXPECT_FALSE(panel->programAudioOptions()->isVisibleTo(panel));
    QTest::mouseClick(panel->audioSourceButton(Source::program), Qt::LeftButton);
    EXPECT_EQ(streaming->selectedAudioSource.get(), Source::program);
    // A click both sets the source and tells the stream to apply it, once. The assignments below
    // change the property from outside, and the extra options must follow it just the same.
    EXPECT_EQ(streaming->audioChanges, 1);
    EXPECT_TRUE(panel->programAudioOptions()->isVisibleTo(panel));
    streaming->selectedAudioSource = Source::none;
    EXPECT_FALSE(panel->programAudioOptions()->isVisibleTo(panel));
    streaming->selectedAudioSource = Source::micAndProgram;
    EXPECT_TRUE(panel->programAudioOptions()->isVisibleTo(panel));
    EXPECT_EQ(panel->offsetLabel()->text(), QStringLiteral("+0.0 ms"));
    // One decimal and an explicit sign, so that a positive offset can be told from a negative one:
    // 12.34 is shown as +12.3 and -5 as -5.0.
    EXPECT_EQ(OutputControlsPanel::avSyncText(12.34), QStringLiteral("+12.3 ms"));
    EXPECT_EQ(OutputControlsPanel::avSyncText(-5), QStringLiteral("-5.0 ms"));

    // While a start connects the button stops it; the start the stop ended is no failure to show.
    state.streamKey = QStringLiteral("live_secret");
    // Keeps the next start waiting. It polls `answered` every 5 ms for at most 2000 rounds, about
    // ten seconds, and then gives up with "timed out", so the steps up to the answer must stay
    // within that time.
    streaming->holdStarts = true;
    QTest::mouseClick(panel->streamButton(), Qt::LeftButton);
    EXPECT_TRUE(panel->isStartPending());
    EXPECT_TRUE(panel->streamButton()->isEnabled());
    EXPECT_EQ(panel->streamButton()->accessibleName(), QStringLiteral("Stop Streaming"));
    ASSERT_EQ(streaming->starts.size(), 1u);
    EXPECT_EQ(streaming->starts.front().second, QStringLiteral("live_secret"));
    QTest::mouseClick(panel->streamButton(), Qt::LeftButton);
    // The start is still unanswered when the stop arrives. The press must reach `stop()` at once
    // instead of waiting for the start, and must not be taken for a second start.
    ASSERT_TRUE(spinUntil([&] { return streaming->stops == 1; }));
    EXPECT_EQ(streaming->starts.size(), 1u) << "the press started nothing";
    // The waiting start now wakes up and returns this failure. Because the user had already asked
    // for a stop, the panel must drop the message and go back to its resting text.
    streaming->failure = QStringLiteral("The stream was stopped");
    streaming->answered = true;
    ASSERT_TRUE(spinUntil([&] { return !panel->isStartPending(); }));
    EXPECT_FALSE(panel->errorLabel()->isVisibleTo(panel));
    EXPECT_EQ(panel->streamButton()->text(), QStringLiteral("Start Streaming"));

    // A start that fails on its own says why.
    streaming->failure = QStringLiteral("Connection refused");
    // With the hold off a start sets `answered` itself and fails immediately. No stop was asked
    // for this time, so the same kind of failure has to be shown.
    streaming->holdStarts = false;
    QTest::mouseClick(panel->streamButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !panel->isStartPending(); }));
    EXPECT_TRUE(panel->errorLabel()->isVisibleTo(panel));
    EXPECT_EQ(panel->errorLabel()->text(), QStringLiteral("Connection refused"));
    EXPECT_EQ(panel->streamButton()->text(), QStringLiteral("Start Streaming"));

    // Without a failure the start succeeds and sets `isPublishing`. The error left by the previous
    // attempt must disappear as well.
    streaming->failure = std::nullopt;
    QTest::mouseClick(panel->streamButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return streaming->isPublishing.get(); }));
    EXPECT_EQ(panel->streamButton()->text(), QStringLiteral("Stop Streaming"));
    EXPECT_EQ(panel->streamButton()->accessibleName(), QStringLiteral("Stop Streaming"));
    EXPECT_FALSE(panel->errorLabel()->isVisibleTo(panel));
    // The starts above all used one binding: the stream is tied to its production when the window
    // is built and not again at each start.
    EXPECT_EQ(streaming->bindings, 1);
    // The stream's state and figures show under the button while they say something.
    EXPECT_FALSE(panel->statusLabel()->isVisibleTo(panel));
    streaming->statusMessage = QStringLiteral("Reconnecting...");
    streaming->statisticsText = QStringLiteral("2.50 Mb/s · 30 frames · 0 dropped · 1 reconnection attempt");
    EXPECT_TRUE(panel->statusLabel()->isVisibleTo(panel));
    EXPECT_EQ(panel->statusLabel()->text(), QStringLiteral("Reconnecting..."));
    EXPECT_EQ(panel->statisticsLabel()->text(), streaming->statisticsText.get());
    QTest::mouseClick(panel->streamButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return streaming->stops == 2; }));
}

TEST_F(MainWindow, TemplatesAreChosenFromTheTitleAndAppliedOncePerProject)
{
    using enum project::ProjectTemplate;
    struct Case {
        const char* title;
        project::ProjectTemplate expected;
    };
    // When several words fit, one takes precedence: news before interview, podcast before gaming.
    // Case is ignored and a word may be part of a longer one, as in "Newsletter", but "talkshow"
    // without its space doesn't match. An empty title gives blank.
    const Case cases[] = {{"Morning News and Interview", news}, {"Podcast about gaming", podcast},
        {"TALK SHOW live", talkShow}, {"talkshow", blank}, {"productdemo", blank}, {"Newsletter", news},
        {"Interviews", interview}, {"", blank}, {"Concert", concert}, {"Webinar", webinar}};
    for (const Case& test : cases)
        EXPECT_EQ(ContentView::determineProjectTemplate(QString::fromUtf8(test.title)), test.expected)
            << test.title;

    openProject(QStringLiteral("Gaming Night"));
    ContentView& view = makeWindow();
    ASSERT_TRUE(running());
    production::UnifiedProductionManager& production = *view.productionManager();
    EXPECT_EQ(production.currentTemplate.get(), production::StudioTemplate::gaming);
    // The template leaves the studio named after the project.
    EXPECT_EQ(production.currentStudioName.get(), QStringLiteral("Gaming Night"));
    // The changed name serves as a marker: setting the project up a second time would put the
    // project's title back and wipe it out.
    production.currentStudioName = QStringLiteral("Renamed");
    // The same project made current again is not set up again.
    coordinator.currentProjectState = coordinator.currentProjectState.get();
    EXPECT_EQ(production.currentStudioName.get(), QStringLiteral("Renamed"));
}

TEST_F(MainWindow, TheStudioSheetLoadsAStudioAndTheDirectorPopoverSwitchesIt)
{
    openProject(QStringLiteral("Show"));
    ContentView& view = makeWindow();
    ASSERT_TRUE(running());
    production::UnifiedProductionManager& production = *view.productionManager();
    // Set to true beforehand, because otherwise the later check that loading a studio clears the
    // flag would pass without anything having cleared it.
    production.hasUnsavedChanges = true;
    StudioSelectorSheet sheet(production);
    ASSERT_EQ(sheet.tiles().size(), 1);
    QTest::mouseClick(static_cast<QPushButton*>(sheet.tiles().front()), Qt::LeftButton);
    EXPECT_EQ(production.currentStudioName.get(), QStringLiteral("Default Studio"));
    EXPECT_EQ(production.currentTemplate.get(), production::StudioTemplate::custom);
    EXPECT_FALSE(production.hasUnsavedChanges);
    // The sheet is neither shown nor executed here. Its result alone tells that choosing a tile
    // accepted and ended it.
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    // Made from a fresh id, a name and two empty members. The template must then be found from the
    // name, as "Talk Show" leads to `talkShow` while "Default Studio" above led to `custom`.
    production.loadStudio({QUuid::createUuid(), QStringLiteral("Talk Show"), {}, {}});
    EXPECT_EQ(production.currentTemplate.get(), production::StudioTemplate::talkShow);

    auto* director = view.toolbar()->findChild<AIEngineerToolbarButton*>();
    ASSERT_TRUE(director);
    EXPECT_EQ(director->toolTip(), AIEngineerToolbarButton::inactiveHelp);
    director->showPopover();
    ASSERT_TRUE(director->popover());
    EXPECT_FALSE(director->popover()->fullPanelButton()->isVisibleTo(director->popover()));
    // No director is built in: the switch says so instead of showing it on for nothing.
    EXPECT_FALSE(director->popover()->enableSwitch()->isEnabled());
    EXPECT_TRUE(director->popover()->enableSwitch()->toolTip().contains(QStringLiteral("Not available yet")));
    // `click()` on a disabled button does nothing, so the flag must still be false afterwards.
    director->popover()->enableSwitch()->click();
    EXPECT_FALSE(production.previewProgramManager().aiEngineerEnabled.get());
    // The flag is set past the switch. The full panel's button follows the flag, whereas the
    // toolbar's tooltip also wants a running engine and so keeps its inactive text.
    production.previewProgramManager().aiEngineerEnabled = true;
    EXPECT_EQ(director->toolTip(), AIEngineerToolbarButton::inactiveHelp) << "no engine runs";
    EXPECT_TRUE(director->popover()->fullPanelButton()->isVisibleTo(director->popover()));
    EXPECT_EQ(director->popover()->fullPanelButton()->text(), QStringLiteral("Open Full Panel"));
    // An assistive tool's toggle does what a click does.
    QAccessibleInterface* enable = QAccessible::queryAccessibleInterface(director->popover()->enableSwitch());
    ASSERT_TRUE(enable && enable->actionInterface());
    // The flag was true just before, so one toggle must turn it off, and the switch must show the
    // same. A toggle that changed only the look of the switch would fail the first of these two
    // checks.
    enable->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(production.previewProgramManager().aiEngineerEnabled.get());
    EXPECT_FALSE(director->popover()->enableSwitch()->isChecked());
}

// Opens the popover with the space bar alone and closes it with Escape. In between it checks where
// the focus lands and that the popup can be found through Qt's accessibility tree.
TEST_F(MainWindow, TheDirectorPopoverIsReachedFromTheKeyboardAndListedForAssistiveTools)
{
    openProject(QStringLiteral("Show"));
    ContentView& view = makeWindow();
    view.show();
    ASSERT_TRUE(running());
    auto* director = view.toolbar()->findChild<AIEngineerToolbarButton*>();
    ASSERT_TRUE(director);
    EXPECT_TRUE(director->focusPolicy() & Qt::TabFocus);
    director->setFocus(Qt::TabFocusReason);
    QTest::keyClick(director, Qt::Key_Space);
    QPointer<AIEngineerPopoverContent> popover = director->popover();
    ASSERT_TRUE(popover);
    EXPECT_TRUE(popover->isVisible());
    // Without a director its switch is unavailable: the keyboard lands on the popover itself.
    EXPECT_FALSE(popover->enableSwitch()->isEnabled());
    // `focusWidget()` is asked of the popover and not of the application. It gives the last widget
    // in it to receive focus, so the answer doesn't depend on the popover's window being the
    // active one.
    EXPECT_EQ(popover->focusWidget(), popover.data());
    // A screen reader finds windows among the application's children, where Qt lists no popup.
    QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
    bool listed = false;
    // Walks the children of the application's accessible object and compares the object behind
    // each with the popover. A child interface may be null and is skipped.
    for (int index = 0; index < application->childCount(); ++index) {
        const QAccessibleInterface* window = application->child(index);
        listed = listed || (window && window->object() == popover.data());
    }
    EXPECT_TRUE(listed);
    EXPECT_EQ(popover->accessibleName(), QStringLiteral("AI Video Engineer"));
    QTest::keyClick(popover, Qt::Key_Escape);
    // Escape must delete the popover and not just hide it: the QPointer turns null only with the
    // object.
    EXPECT_TRUE(spinUntil([&] { return popover.isNull(); })) << "Escape closes it";
}

TEST_F(MainWindow, TheDirectorPanelClosesWithItsProject)
{
    // A panel whose switch talks to the director it was opened for.
    int starts = 0;
    // Set before `makeWindow`, because the fixture copies this function into the factory when the
    // window is made; a later change wouldn't reach it.
    makeAIEngineerPanel = [&starts](director::AIEngineerViewModel& viewModel,
                              production::PreviewProgramManager&) -> QWidget* {
        auto* panel = new QPushButton(QStringLiteral("Run"));
        // The slot holds the director's view model by reference and doesn't keep it alive. The
        // panel therefore mustn't outlive the director, which is the rule this test checks.
        QObject::connect(panel, &QPushButton::clicked, panel, [&viewModel, &starts] {
            ++starts;
            viewModel.start();
        });
        return panel;
    };
    openProject(QStringLiteral("Show"));
    // The main window outlives the project's views, as in the application.
    QWidget mainWindow;
    ContentView& view = makeWindow();
    // The view now has a parent while the fixture's `window` still owns it. `window.reset()` below
    // has to come before `mainWindow` is destroyed: deleting the view first takes it off its
    // parent's list, so it is deleted once.
    view.setParent(&mainWindow);
    mainWindow.show();
    ASSERT_TRUE(running());
    production::PreviewProgramManager& switcher = view.productionManager()->previewProgramManager();
    switcher.aiEngineer = std::make_shared<director::DirectorViewModel>();
    switcher.aiEngineerEnabled = true;
    auto* director = view.toolbar()->findChild<AIEngineerToolbarButton*>();
    ASSERT_TRUE(director);
    director->showPopover();
    ASSERT_TRUE(director->popover());
    director->popover()->fullPanelButton()->click();
    QPointer<QPushButton> panel;
    // The panel is a window of its own, and no accessor for it is used here, so it is searched for
    // among the top-level widgets by its type and its text.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* run = qobject_cast<QPushButton*>(window); run && run->text() == QStringLiteral("Run"))
            panel = run;
    }
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->isWindow());
    panel->click();
    EXPECT_EQ(starts, 1);

    // Close Project: the production, and its director, go.
    window.reset();
    // The released count is awaited first, so the check that follows looks at the panel after the
    // production and its director have really gone.
    ASSERT_TRUE(spinUntil([] { return views::ContentView::productionsBeingReleased() == 0; }));
    EXPECT_FALSE(panel) << "a panel left open would act on a released director";
    if (panel)
        panel->click();
}

// The tools group in its order, each with its help text; the capture menu's two entries, and the
// virtual camera button that opens its titled sheet.
TEST_F(MainWindow, TheToolsGroupHoldsItsItemsInOrderAndTheVirtualCameraButtonOpensItsSheet)
{
    // Set before `makeWindow`, because the factory gets its sheet content only if this is already
    // true when the window is built.
    withVirtualCameraDemo = true;
    openProject(QStringLiteral("Show"));
    ContentView& view = makeWindow();
    ASSERT_TRUE(running());
    TopToolbarView* toolbar = view.toolbar();
    // For the help text, null means that the tooltip isn't checked, while an empty string demands
    // an empty tooltip, as for the gear.
    const struct {
        const char* name;
        const char* help;
    } tools[] = {{"accountButton", nullptr}, {"streamingIndicator", nullptr},
        {"studioModeMenu", "Toggle Preview monitor and pipeline"},
        {"captureMenu", "Capture next frame (NV12→BGRA + Effects)"},
        {"performanceMenu", "Performance settings"}, {"gearButton", ""},
        {"virtualCameraButton", "Virtual Camera Demo"}, {"recordButton", nullptr}};
    // Starts at -1 so that a first item at x = 0 passes. Positions are mapped to the toolbar
    // because the items may sit in nested containers, where their own x would start again from
    // zero.
    int lastX = -1;
    for (const auto& tool : tools) {
        SCOPED_TRACE(tool.name);
        auto* widget = toolbar->findChild<QWidget*>(QString::fromLatin1(tool.name));
        ASSERT_TRUE(widget);
        const int x = widget->mapTo(toolbar, QPoint(0, 0)).x();
        EXPECT_GT(x, lastX);
        lastX = x;
        if (tool.help) {
            EXPECT_EQ(widget->toolTip(), QString::fromUtf8(tool.help));
        }
    }
    auto* capture = toolbar->findChild<QToolButton*>(QStringLiteral("captureMenu"));
    QStringList entries;
    for (const QAction* entry : capture->menu()->actions())
        entries << entry->text();
    EXPECT_EQ(entries,
        (QStringList {QStringLiteral("Capture Preview Frame"), QStringLiteral("Capture Program Frame")}));
    // Nothing plays on either bus: the captures do nothing.
    for (QAction* entry : capture->menu()->actions())
        entry->trigger();

    auto* gear = toolbar->findChild<QPushButton*>(QStringLiteral("gearButton"));
    EXPECT_TRUE(gear->isEnabled());
    gear->click();
    // A dialog opened through a queued event would appear only now. The flush makes the absence
    // below meaningful, just as the sheet further down is looked for after one.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(view.findChild<QDialog*>());

    toolbar->findChild<QPushButton*>(QStringLiteral("virtualCameraButton"))->click();
    // The press sets the state's flag at once, and the sheet is created when the posted events
    // have been handled.
    EXPECT_TRUE(view.state().showingVirtualCameraDemo);
    QCoreApplication::sendPostedEvents();
    auto* sheet = view.findChild<QDialog*>(QStringLiteral("virtualCameraDemoSheet"));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Virtual Camera Demo"));
    EXPECT_TRUE(sheet->findChild<QWidget*>(QStringLiteral("virtualCameraDemoContent")));
}

// Visits every widget below the view, shown or hidden, and collects what a user or a screen reader
// could meet: names, tooltips, labels, button texts and actions. Pages that aren't built in this
// state of the window are not covered.
TEST_F(MainWindow, NoNameTooltipOrTextOfTheWindowNamesAnotherPlatform)
{
    openProject(QStringLiteral("Show"));
    ContentView& view = makeWindow();
    ASSERT_TRUE(running());
    for (const QWidget* widget : view.findChildren<QWidget*>()) {
        // These two apply to any widget. Shortcuts are added further down in their native form,
        // since key symbols in the style of another platform would show up there.
        QStringList shown {widget->accessibleName(), widget->toolTip()};
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            shown << label->text();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            shown << button->text();
        for (const QAction* action : widget->actions())
            shown << action->text() << action->toolTip()
                  << action->shortcut().toString(QKeySequence::NativeText);
        for (const QString& text : shown)
            EXPECT_FALSE(test::namesAnotherPlatform(text))
                << widget->objectName().toStdString() << ": " << text.toStdString();
    }
}

TEST_F(MainWindow, EveryIconOnlyButtonHasANameAndATooltipAndAnUnbuiltModeIsDisabledWithItsReason)
{
    // Must precede `makeWindow`: the factory leaves out its virtual studio page only if this is
    // false when the window is built.
    withVirtualStudio = false;
    openProject(QStringLiteral("Show"));
    ContentView& view = makeWindow();
    ASSERT_TRUE(running());
    auto* gear = view.toolbar()->findChild<QAbstractButton*>(QStringLiteral("gearButton"));
    for (QAbstractButton* button : view.findChildren<QAbstractButton*>()) {
        // A button counts as icon-only if it has an icon and no text. Buttons with a text name
        // themselves, and those without an icon are skipped.
        if (!button->text().isEmpty() || button->icon().isNull())
            continue;
        SCOPED_TRACE((button->objectName() + u' ' + button->accessibleName() + u' '
            + QString::fromLatin1(button->metaObject()->className()) + u' ' + button->toolTip())
                         .toStdString());
        EXPECT_FALSE(button->accessibleName().isEmpty());
        // The gear's look has no help text.
        if (button != gear) {
            // The tooltip has to begin with the accessible name, so that pointer users and screen
            // reader users get the same name. It may go on, for example with a reason.
            EXPECT_TRUE(button->toolTip().startsWith(button->accessibleName()));
        }
    }

    // No virtual studio: its mode is not offered as a blank page, nor its indicator lit.
    TopToolbarView* toolbar = view.toolbar();
    EXPECT_FALSE(toolbar->virtualModeButton()->isEnabled());
    EXPECT_TRUE(toolbar->virtualModeButton()->toolTip().endsWith(QStringLiteral("Not available yet.")));
    QTest::mouseClick(toolbar->virtualModeButton(), Qt::LeftButton);
    EXPECT_EQ(view.state().productionMode.get(), ProductionMode::live);
    // The production still reports its virtual studio as active. The indicator must therefore stay
    // dark because the page is absent, and not because this flag is off.
    EXPECT_TRUE(view.productionManager()->isVirtualStudioActive);
    EXPECT_FALSE(
        toolbar->findChild<QWidget*>(QStringLiteral("virtualStudioIndicator"))->isVisibleTo(toolbar));
}

// Takes a virtual camera to the buses by each way the tab offers: a click and TAKE, a drop on
// either monitor, and the tile's menu. Sources are compared by their camera pointer, so it must be
// the stage's own object and not a copy.
TEST_F(MainWindow, AVirtualCameraTileGoesToPreviewOnAClickAndToEitherBusOnADrop)
{
    // The focal length is cut to whole millimetres, so 35.9 reads as 35. A value that isn't a
    // number gives a dash instead of being converted to an integer, which would be undefined.
    EXPECT_EQ(VirtualSourceView::focalLengthText(35.9), QStringLiteral("Focal: 35mm"));
    EXPECT_EQ(VirtualSourceView::focalLengthText(50), QStringLiteral("Focal: 50mm"));
    EXPECT_EQ(VirtualSourceView::focalLengthText(std::nan("")), QStringLiteral("Focal: —"));
    openProject(QStringLiteral("Show"));
    ContentView& view = makeWindow();
    ASSERT_TRUE(running());
    production::UnifiedProductionManager& production = *view.productionManager();
    production::PreviewProgramManager& switcher = production.previewProgramManager();
    view.state().selectedTab = MainWindowState::virtualTab;
    auto* tab = view.findChild<VirtualSourceView*>();
    ASSERT_TRUE(tab);
    // Its heading in the panel's caption colour, readable on the panel.
    const auto labels = tab->findChildren<QLabel*>();
    const auto heading = std::ranges::find_if(
        labels, [](const QLabel* label) { return label->text() == QStringLiteral("Virtual Sources"); });
    ASSERT_NE(heading, labels.end());
    EXPECT_GE(TahoeDesign::contrastRatio(
                  (*heading)->palette().color(QPalette::WindowText), TahoeDesign::Colors::panelSurface),
        4.5);
    // Every stage starts with its default camera.
    EXPECT_EQ(
        tab->findChild<QLabel*>(QStringLiteral("virtualCameraCount"))->text(), QStringLiteral("1 cameras"));
    auto camera = std::make_shared<studio::VirtualCamera>(QStringLiteral("Wide"));
    auto other = std::make_shared<studio::VirtualCamera>(QStringLiteral("Close"));
    // Replaces the whole list, default camera included, so exactly these two tiles must follow.
    production.studioManager().virtualCameras = {camera, other};
    const auto tileOf = [&](const QString& name) -> VirtualCameraButton* {
        for (auto* tile : tab->findChildren<VirtualCameraButton*>(QStringLiteral("virtualCameraTile"))) {
            // Hidden tiles are passed over, so one that has left the grid but still exists as an
            // object isn't returned. Callers ask again each time instead of keeping a pointer
            // across changes of the list.
            if (tile->isVisible() && tile->text().startsWith(name))
                return tile;
        }
        return nullptr;
    };
    ASSERT_TRUE(spinUntil([&] { return tileOf(QStringLiteral("Wide")) && tileOf(QStringLiteral("Close")); }));
    EXPECT_EQ(
        tab->findChild<QLabel*>(QStringLiteral("virtualCameraCount"))->text(), QStringLiteral("2 cameras"));
    EXPECT_EQ(tileOf(QStringLiteral("Wide"))->accessibleName(), QStringLiteral("Wide\nFocal: 50mm"));

    // A click selects the camera and puts it on preview; TAKE puts it on program.
    QTest::mouseClick(tileOf(QStringLiteral("Wide")), Qt::LeftButton);
    EXPECT_EQ(production.studioManager().selectedCamera.get(), camera);
    EXPECT_TRUE(production.hasUnsavedChanges);
    ASSERT_TRUE(switcher.previewSource->asVirtualCamera());
    EXPECT_EQ(switcher.previewSource->asVirtualCamera()->camera, camera);
    EXPECT_TRUE(view.state().selectedTab.get() == MainWindowState::virtualTab);
    EXPECT_TRUE(view.findChild<SourcesPanel*>()->tabButton(2)->isChecked());
    PreviewProgramCenterView* centre = view.liveLayout()->centre();
    ASSERT_TRUE(centre->takeButton()->isEnabled());
    QTest::mouseClick(centre->takeButton(), Qt::LeftButton);
    ASSERT_TRUE(switcher.programSource->asVirtualCamera());
    EXPECT_EQ(switcher.programSource->asVirtualCamera()->camera, camera);

    // What a drag carries lands on the monitor it is dropped on; a camera of no stage of ours does not.
    auto* preview = view.findChild<BusMonitorView*>(QStringLiteral("previewMonitor"));
    auto* program = view.findChild<BusMonitorView*>(QStringLiteral("programMonitor"));
    ASSERT_TRUE(preview && program);
    const auto dropped = tileOf(QStringLiteral("Close"))->dragData();
    // Sends the enter and drop events straight to the monitor, as Qt would during a real drag. The
    // monitor must accept the enter event for any virtual camera, even the stranger below; whether
    // the camera is known is decided on the drop.
    const auto drop = [&](QWidget* monitor, const QMimeData& data) {
        const QPoint at = monitor->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(monitor, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropEvent(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(monitor, &dropEvent);
    };
    drop(preview, *dropped);
    ASSERT_TRUE(switcher.previewSource->asVirtualCamera());
    EXPECT_EQ(switcher.previewSource->asVirtualCamera()->camera, other);
    // Dropping on preview must leave the program alone: it still holds the camera that TAKE put
    // there.
    EXPECT_EQ(switcher.programSource->asVirtualCamera()->camera, camera);
    drop(program, *dropped);
    EXPECT_EQ(switcher.programSource->asVirtualCamera()->camera, other);
    // Encoded from a temporary camera that isn't in the studio's list. The data are well formed,
    // so they are accepted on entering, but the drop finds no such camera and the program keeps
    // its source.
    const auto stranger = VirtualCameraDrag::encode(studio::VirtualCamera(QStringLiteral("Elsewhere")));
    drop(program, *stranger);
    EXPECT_EQ(switcher.programSource->asVirtualCamera()->camera, other);

    // Its menu puts the camera on a bus, as any source.
    auto* tile = tileOf(QStringLiteral("Wide"));
    // The signal is emitted directly, which opens the menu without a real right click. The menu is
    // a child of the tile, where the next line finds it.
    Q_EMIT tile->customContextMenuRequested(QPoint(4, 4));
    auto* menu = tile->findChild<QMenu*>();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions().at(1)->text(), QStringLiteral("Load to Program"));
    menu->actions().at(1)->trigger();
    EXPECT_EQ(switcher.programSource->asVirtualCamera()->camera, camera);
}

// Compares the tab with the manager's library, checks what a dragged tile carries by decoding its
// payload again, and then shrinks the library to see the grid follow.
TEST_F(MainWindow, TheEffectsTabListsTheManagersLibraryAsTilesToDrag)
{
    openProject(QStringLiteral("Show"));
    ContentView& view = makeWindow();
    ASSERT_TRUE(running());
    view.state().selectedTab = MainWindowState::effects;
    auto* tab = view.findChild<EffectsSourceView*>();
    ASSERT_TRUE(tab);
    effects::EffectsLibrary& library = view.productionManager()->effectManager().effectsLibrary;
    ASSERT_EQ(tab->tiles().size(), library.availableEffects->size());
    ASSERT_EQ(tab->tiles().size(), 10);
    const auto effectOf
        = [&](qsizetype index) { return static_cast<EffectDragButton*>(tab->tiles()[index])->effect(); };
    EXPECT_EQ(effectOf(0)->name.get(), QStringLiteral("Gaussian Blur"));
    EXPECT_EQ(effectOf(9)->name.get(), QStringLiteral("Chroma Key"));
    // A drag names the effect and nothing else.
    const auto payload = effects::EffectDragItem::fromTransferData(
        static_cast<EffectDragButton*>(tab->tiles()[0])->dragPayload());
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->effectType, QStringLiteral("Gaussian Blur"));
    // Chain and index stay unset because the effect comes from the library. A receiver can so tell
    // a new effect from one that is being moved out of a chain.
    EXPECT_FALSE(payload->sourceChainID);
    EXPECT_FALSE(payload->sourceIndex);
    // The grid follows the manager's library.
    library.availableEffects = QList<effects::SharedBaseVideoEffect> {effectOf(9)};
    ASSERT_TRUE(spinUntil([&] { return tab->tiles().size() == 1; }));
}

// Starts with an old key in the plain settings and an empty secret store, opens the form, edits
// the key, and opens a second form. The key must move to the store, be removed from the settings,
// and never be written there again.
TEST(StreamingSettings, TheKeyLivesInTheSecretServiceAndAnOldPlainOneIsMovedThere)
{
    // The form uses the program's own item, so only the private session's keyring may hold it.
    if (!test::insidePrivateTestSession())
        GTEST_SKIP() << "needs the private Secret Service of scripts/with-test-services";
    QTemporaryDir folder;
    platform::UserDefaults defaults(folder.filePath(QStringLiteral("settings.ini")));
    // The blanks at both ends are part of the test: the key must arrive in the field and in the
    // store without being trimmed.
    defaults.setValue(StreamKeyStore::legacySettingKey, QStringLiteral(" old key "));
    auto secrets = std::make_shared<platform::SecretServiceStore>();
    // An entry left by an earlier run would take the place of the old plain key and prevent the
    // move, so the store is emptied first.
    QCoro::waitFor(secrets->remove(StreamKeyStore::service, StreamKeyStore::account));
    {
        SettingsView form(secrets, defaults);
        ASSERT_TRUE(test::spinUntil([&] { return form.isKeyLoaded(); }));
        EXPECT_EQ(form.keyField()->text(), QStringLiteral(" old key "));
        EXPECT_EQ(form.keyField()->echoMode(), QLineEdit::Password);
        // Checked after the key has loaded. The plain copy must be gone by then, since leaving it
        // would keep the secret readable in the settings file.
        EXPECT_FALSE(defaults.contains(StreamKeyStore::legacySettingKey));
        EXPECT_EQ(
            QCoro::waitFor(secrets->read(StreamKeyStore::service, StreamKeyStore::account)).value_or("?"),
            " old key ");

        form.keyField()->clear();
        QTest::keyClicks(form.keyField(), QStringLiteral("new"));
        // Saving is asynchronous and the text arrives letter by letter, so the store may hold an
        // earlier state for a moment. The wait ends when the full text has arrived; a read without
        // a value gives "?" and simply counts as not yet.
        ASSERT_TRUE(test::spinUntil([&] {
            return QCoro::waitFor(secrets->read(StreamKeyStore::service, StreamKeyStore::account))
                       .value_or("?")
                == "new";
        }));
        QTest::keyClicks(form.urlField(), QStringLiteral("rtmp://a/b "));
        // The address is no secret and goes to the ordinary settings as typed, with its trailing
        // blank.
        EXPECT_EQ(defaults.string(SettingsView::rtmpURLKey), QStringLiteral("rtmp://a/b "));
    }
    QFile file(folder.filePath(QStringLiteral("settings.ini")));
    // Without this the next check could pass for nothing, because a file that failed to open reads
    // as empty and contains no key.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("new"));
    // A new form reads the key back from the Secret Service.
    SettingsView again(secrets, defaults);
    ASSERT_TRUE(test::spinUntil([&] { return again.isKeyLoaded(); }));
    EXPECT_EQ(again.keyField()->text(), QStringLiteral("new"));
    // Leaves the keyring empty for whatever else runs in the same session.
    QCoro::waitFor(secrets->remove(StreamKeyStore::service, StreamKeyStore::account));
}

// A 4:3 clip loaded to preview, taken to program and cleared, in the stacked centre with the bars under
// or beside the monitors and in the side-by-side one: the transport bar appears by its monitor, never over
// it, and both monitors keep one 16:9 size throughout, the bar's room being there before the first clip
// comes and after the last one goes. At 1600×1000 the stacked monitors are at least 600 wide.
TEST_F(MainWindow, TheMonitorsKeepOneSizeWhateverTheBusesHold)
{
    openProject(QStringLiteral("Show"));
    ContentView& view = makeWindow();
    ASSERT_TRUE(running());
    production::PreviewProgramManager& switcher = view.productionManager()->previewProgramManager();
    switcher.setStudioModeEnabled(true);
    PreviewProgramCenterView* centre = view.liveLayout()->centre();
    media::MediaFile clip;
    clip.name = QStringLiteral("clip.mp4");
    // 64×48 is a 4:3 picture, so it differs from the 16:9 monitors. A monitor that took its shape
    // from the clip would be noticed.
    clip.url = QUrl::fromLocalFile(test::MediaFixture::solidColour(
        QStringLiteral("red"), false, QString(), QStringLiteral("64x48"), QStringLiteral("30")));
    clip.fileType = media::MediaFileType::video;
    // A fixture that couldn't make the clip gives an empty path and so an empty address. Stopping
    // here is clearer than waiting for a picture that can't come.
    ASSERT_FALSE(clip.url.isEmpty());

    const auto placed = [&](const char* name) {
        auto* widget = centre->findChild<QWidget*>(QString::fromLatin1(name));
        // A widget that isn't found gives a null rectangle. The assertion on `before` catches this
        // for the preview monitor, so later comparisons aren't made between two empty values.
        return widget ? QRect(widget->mapTo(centre, QPoint(0, 0)), widget->size()) : QRect();
    };
    const auto monitors = [&] { return std::pair(placed("previewMonitor"), placed("programMonitor")); };
    const auto settle = [&] {
        // Five frames of 16 ms move the manual clock by 80 ms, and the event loop gets 10 ms after
        // each. Both are needed: timers on the clock wait for the advance, layouts for the loop.
        for (int turn = 0; turn < 5; ++turn) {
            rig.devices.clock.advance(std::chrono::milliseconds(16));
            spinFor(std::chrono::milliseconds(10));
        }
    };
    const auto transportShown = [&](bool isPreview) {
        auto* holder = centre->findChild<QWidget*>(
            isPreview ? QStringLiteral("previewTransportHolder") : QStringLiteral("programTransportHolder"));
        // The holder keeps the room and the bar inside it comes and goes, so only a visible bar
        // counts as a transport that is shown.
        auto* bar = holder ? holder->findChild<QWidget*>(QStringLiteral("mediaTransport")) : nullptr;
        return bar && bar->isVisible();
    };

    struct Window {
        QSize size;
        bool stacked;
        int leastWidth;
    };
    // The three sizes cover the stacked centre, the side-by-side one and a larger stacked one. The
    // last column is the least width of the preview monitor, so the monitors can't keep a constant
    // size simply by being small.
    for (const Window& row : {Window {{1400, 900}, true, 400}, Window {{1900, 900}, false, 590},
             Window {{1600, 1000}, true, 600}}) {
        SCOPED_TRACE(row.size.width());
        // Both buses are emptied first, so each size starts from the same state and `before` is
        // measured without a clip.
        switcher.loadToPreview(production::ContentSource::none());
        switcher.loadToProgram(production::ContentSource::none());
        view.resize(row.size);
        settle();
        const auto before = monitors();
        EXPECT_EQ(centre->compact(), row.stacked);
        EXPECT_GE(before.first.width(), row.leastWidth);
        ASSERT_FALSE(before.first.isEmpty());
        // Equal to the pixel that an odd share of the height leaves over.
        EXPECT_NEAR(before.first.width(), before.second.width(), 1);
        EXPECT_NEAR(before.first.height(), before.second.height(), 1);
        // 9/16 of the width must be the height to within one pixel; a monitor 400 wide should be
        // 225 high.
        EXPECT_NEAR(before.first.width() * 9.0 / 16.0, before.first.height(), 1.0);

        switcher.loadToPreview(production::ContentSource::media(clip));
        // The clock is advanced inside the condition, because playback runs on it and no picture
        // would come otherwise. An aspect close to 1.333 shows that the clip's own shape has
        // reached the switcher, so the sizes measured next are those with a clip.
        ASSERT_TRUE(spinUntil([&] {
            rig.devices.clock.advance(std::chrono::milliseconds(16));
            return std::abs(switcher.previewAspect.get() - 4.0 / 3.0) < 0.01;
        }));
        settle();
        EXPECT_TRUE(transportShown(true));
        EXPECT_FALSE(transportShown(false));
        const auto withBar = monitors();
        EXPECT_EQ(withBar.first.size(), withBar.second.size());
        EXPECT_NEAR(withBar.first.width() * 9.0 / 16.0, withBar.first.height(), 1.0);
        // The decisive comparison: position and size of both monitors must equal those without a
        // clip, to the pixel.
        EXPECT_EQ(withBar, before);
        // The bar sits by the monitor, not over it.
        EXPECT_FALSE(placed("previewTransportHolder").intersects(withBar.first));

        // TAKE moves the clip, and with it the bar, from preview to program. After the program is
        // cleared as well, the monitors must be back exactly where they began.
        QTest::mouseClick(centre->takeButton(), Qt::LeftButton);
        settle();
        EXPECT_FALSE(transportShown(true));
        EXPECT_TRUE(transportShown(false));
        EXPECT_EQ(monitors(), withBar);
        EXPECT_FALSE(placed("programTransportHolder").intersects(withBar.second));

        switcher.loadToProgram(production::ContentSource::none());
        settle();
        EXPECT_EQ(monitors(), before);
    }
}

// Adding an effect by hand goes to the selected chain, or to preview when none is selected. Both
// cases are tested, with the mouse and with the keyboard.
TEST_F(MainWindow, DoubleClickOrReturnOnAnEffectTileAddsItToTheSelectedBus)
{
    openProject(QStringLiteral("Show"));
    ContentView& view = makeWindow();
    ASSERT_TRUE(running());
    view.state().selectedTab = MainWindowState::effects;
    auto* tab = view.findChild<EffectsSourceView*>();
    ASSERT_TRUE(tab);
    effects::EffectManager& effects = view.productionManager()->effectManager();
    production::PreviewProgramManager& switcher = view.productionManager()->previewProgramManager();
    auto* blur = static_cast<EffectDragButton*>(tab->tiles()[0]);
    const auto names = [](const effects::SharedEffectChain& chain) {
        QStringList shown;
        for (const auto& effect : chain->effects.get())
            shown << effect->name.get();
        return shown;
    };

    // A single click adds nothing; a double-click adds to preview when no bus is selected.
    QTest::mouseClick(blur, Qt::LeftButton);
    EXPECT_TRUE(switcher.getPreviewEffectChain()->effects->empty());
    QTest::mouseDClick(blur, Qt::LeftButton);
    // Comparing the whole list of names requires exactly one entry, so a double-click that added
    // the effect twice would fail.
    EXPECT_EQ(names(switcher.getPreviewEffectChain()), QStringList {QStringLiteral("Gaussian Blur")});

    // With the program chain selected, Return on a focused tile adds there, as a drop on program does.
    effects.selectedChain = switcher.getProgramEffectChain();
    auto* second = static_cast<EffectDragButton*>(tab->tiles()[1]);
    second->setFocus();
    QTest::keyClick(second, Qt::Key_Return);
    EXPECT_EQ(names(switcher.getProgramEffectChain()), QStringList {second->effect()->name.get()});
    // The preview chain still has the single effect from the double-click, so Return added to the
    // selected chain only.
    EXPECT_EQ(switcher.getPreviewEffectChain()->effects->size(), 1u);
}

TEST_F(MainWindow, AudioSourceChoicesAndMetersShowWholeInTheInspector)
{
    openProject(QStringLiteral("Show"));
    ContentView& view = makeWindow(QSize(1600, 1000));
    ASSERT_TRUE(running());
    auto* panel = view.findChild<OutputControlsPanel*>();
    ASSERT_TRUE(panel);
    using Source = production::StreamingViewModelInterface::AudioSource;
    // A widget counts as whole when it got at least the size its content asks for in both
    // directions. A squeezed layout would give it less and cut its text or drawing.
    const auto whole = [](QWidget* widget) {
        const QSize hint = widget->sizeHint();
        return widget->width() >= hint.width() && widget->height() >= hint.height();
    };
    // Used as a waiting condition, since sizes are settled over several turns. It also wants
    // exactly three meters, because `all_of` alone would be true for an empty list.
    const auto laidOut = [&] {
        for (Source source : production::StreamingViewModelInterface::allAudioSources) {
            if (!whole(panel->audioSourceButton(source)))
                return false;
        }
        const auto meters = panel->findChildren<AudioLevelMeter*>();
        return meters.size() == 3 && std::ranges::all_of(meters, whole);
    };
    EXPECT_TRUE(spinUntil(laidOut));
    for (const char* name : {"LEFT", "RIGHT", "PROGRAM"})
        EXPECT_TRUE(panel->findChild<AudioLevelMeter*>(QString::fromLatin1(name))) << name;
}

// At the window's usual size and at a large one, the monitors take the centre: they reach its width or
// its height (less the control bar), the control bar sits right under them, they grow with the window,
// and the open multiview drawer leaves them more than half their size.
TEST_F(MainWindow, TheMonitorsFillTheCentreAndTheDrawerLeavesThemLarge)
{
    openProject(QStringLiteral("Show"));
    ContentView& view = makeWindow();
    ASSERT_TRUE(running());
    view.productionManager()->previewProgramManager().setStudioModeEnabled(true);
    PreviewProgramCenterView* centre = view.liveLayout()->centre();
    const auto placed
        = [&](const QWidget* widget) { return QRect(widget->mapTo(centre, QPoint(0, 0)), widget->size()); };
    const auto monitor
        = [&](const char* name) { return placed(centre->findChild<QWidget*>(QString::fromLatin1(name))); };
    const auto settle = [&] {
        // Forty frames move the clock by 640 ms and give the event loop at least 400 ms of real
        // time, so that sizes are read after the drawer has stopped moving.
        for (int turn = 0; turn < 40; ++turn) {
            rig.devices.clock.advance(std::chrono::milliseconds(16));
            spinFor(std::chrono::milliseconds(10));
        }
    };

    // Zero lets the first size pass; from the second on, the monitors must be wider than before,
    // so the growth of the window has to reach them.
    int previousWidth = 0;
    for (const QSize size : {QSize(1200, 800), QSize(1600, 1000)}) {
        SCOPED_TRACE(size.width());
        view.resize(size);
        settle();
        const QRect preview = monitor("previewMonitorBox");
        const QRect program = monitor("programMonitorBox");
        EXPECT_EQ(preview.size(), program.size());
        EXPECT_NEAR(preview.width() * 9.0 / 16.0, preview.height(), 1.0);
        EXPECT_GT(preview.width(), previousWidth);
        previousWidth = preview.width();
        const QRect take = placed(centre->takeButton());
        const QRect both = preview.united(program);
        // The monitors with the transport rooms kept under or beside them.
        const QRect withTransports
            = both.united(monitor("previewTransportHolder")).united(monitor("programTransportHolder"));
        // Right under them and the program's transport room, which is kept whether or not a bar shows,
        // so only the spacing and the bar's own padding besides.
        EXPECT_GT(monitor("programTransportHolder").height(), 0);
        EXPECT_GT(take.top(), withTransports.bottom());
        // Less than 50 pixels may lie between the reserved transport room and the TAKE button, so
        // the control bar follows the monitors and doesn't sink to the bottom of a tall centre.
        EXPECT_LT(take.top() - withTransports.bottom(), 50);
        const int freeAcross = centre->width() - withTransports.width();
        const int freeDown = centre->height() - (take.bottom() - preview.top());
        // With a fixed 16:9 shape the monitors can fill only one direction, so the smaller of the
        // two remainders is checked. With 300 left across and 40 left down, 40 counts and the row
        // passes.
        EXPECT_LT(std::min(freeAcross, freeDown), 120) << freeAcross << " " << freeDown;
        // Stacked in the program's own window, the two kept transport rooms under them.
        if (size.width() == 1200) {
            EXPECT_GE(preview.width(), 320);
        }

        QTest::mouseClick(centre->multiviewButton(), Qt::LeftButton);
        settle();
        const QRect beside = monitor("programMonitorBox");
        EXPECT_GT(beside.height(), program.height() / 2);
        EXPECT_GE(beside.width(), 240);
        // The button must be below the monitor and still inside the centre, so the open drawer may
        // neither cover the control bar nor push it out of sight.
        EXPECT_GT(placed(centre->takeButton()).bottom(), beside.bottom());
        EXPECT_LE(placed(centre->takeButton()).bottom(), centre->height());
        QTest::mouseClick(centre->multiviewButton(), Qt::LeftButton);
        settle();
        // Closing the drawer must restore the very same rectangle; a rest of the drawer's height
        // would show here.
        EXPECT_EQ(monitor("programMonitorBox"), program);
    }
}

// The texts of the panels, glass buttons (disabled too), effect tiles and effect chips against what
// they are drawn on, at the normal text's 4.5:1 or better.
TEST(DesignTokens, PanelTextsReadAtFourAndAHalfToOne)
{
    using Colors = TahoeDesign::Colors;
    // The unchosen tab's system gray at a fifth over the panel.
    const QColor tabOnPanel = TahoeDesign::over(
        TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.2), Colors::panelSurface);
    struct Pair {
        std::string use;
        QColor text;
        QColor background;
    };
    std::vector<Pair> pairs {
        {"panel text", Colors::primaryText, Colors::panelSurface},
        {"panel captions", Colors::secondaryText, Colors::panelSurface},
        {"live feed count", Colors::live, Colors::panelSurface},
        {"tab", Colors::primaryText, tabOnPanel},
        {"chosen tab", Qt::white, Colors::accentFill},
        {"camera tile hovered", Colors::primaryText,
            TahoeDesign::over(CameraDeviceButton::hoverFill(false), Colors::panelSurface)},
        {"camera tile pressed", Colors::primaryText,
            TahoeDesign::over(CameraDeviceButton::hoverFill(true), Colors::panelSurface)},
    };
    // TAKE, AUTO, Multiview and Add Files, released and pressed; disabled ones are never pressed.
    const struct {
        const char* name;
        QColor accent;
    } glassButtons[] {
        {"TAKE", Colors::program}, {"AUTO", Colors::virtualStudio}, {"Add Files", Colors::accent}};
    for (const auto& button : glassButtons) {
        // Zero and one are the two ends of the press animation, so the label is measured on the
        // backdrop at rest and on the fully pressed one.
        for (const double press : {0.0, 1.0})
            pairs.push_back({std::string(button.name) + " pressed " + std::to_string(press),
                LiquidGlassButton::labelColor(true),
                LiquidGlassButton::backdropColor(button.accent, TahoeDesign::Material::thin, press)});
        pairs.push_back({std::string(button.name) + " disabled", LiquidGlassButton::labelColor(false),
            LiquidGlassButton::backdropColor(button.accent, TahoeDesign::Material::thin, 0)});
    }
    // The empty category given to `rawValueTable` serves to pick the table for its type. Going
    // through the table means that a category added there is measured here without a new row.
    for (const auto& [category, name] : effects::rawValueTable(effects::EffectCategory {}))
        pairs.push_back({std::string("effect tile ") + std::string(name), Colors::primaryText,
            EffectDragButton::tileColor(category)});
    // The effects list: position and selected count badges on the bus colour; the value, reset and
    // unselected count chips in the palette's text on a tint over the palette's window; the monitors'
    // PREVIEW and PROGRAM labels on their tint.
    const QPalette palette = QApplication::palette();
    for (const QColor bus : {Colors::preview, Colors::program}) {
        pairs.push_back({"badge on " + bus.name().toStdString(), TahoeDesign::textOn(bus), bus});
        const QColor tinted
            = TahoeDesign::over(TahoeDesign::withOpacity(bus, 0.2), palette.color(QPalette::Window));
        // The same tint is measured with two texts: the palette's button text for chips, and the
        // colour that `textOn` picks for that tint for the monitor labels.
        pairs.push_back({"chip on " + bus.name().toStdString(), palette.color(QPalette::ButtonText), tinted});
        pairs.push_back(
            {"monitor label on " + bus.name().toStdString(), TahoeDesign::textOn(tinted), tinted});
    }
    for (const auto& [category, name] : effects::rawValueTable(effects::EffectCategory {}))
        pairs.push_back({std::string("value chip ") + std::string(name), palette.color(QPalette::ButtonText),
            TahoeDesign::over(TahoeDesign::withOpacity(effects::categoryColor(category), 0.2),
                palette.color(QPalette::Window))});
    // Not fatal, so a single run lists all pairs that fall short, each with its use as the
    // message.
    for (const auto& pair : pairs)
        EXPECT_GE(TahoeDesign::contrastRatio(pair.text, pair.background), 4.5) << pair.use;
    // The ratio itself: black on white is 21:1, a colour on itself 1:1, and alpha composites.
    EXPECT_NEAR(TahoeDesign::contrastRatio(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(TahoeDesign::contrastRatio(Colors::accent, Colors::accent), 1.0, 0.001);
    // A fully transparent white shows the black beneath it, so the text has the colour of its
    // background and the ratio is 1. Had the alpha been ignored, the result would be 21.
    EXPECT_NEAR(TahoeDesign::contrastRatio(TahoeDesign::withOpacity(Qt::white, 0.0), Qt::black), 1.0, 0.001);
    // This value lies below 4.5, so white text on the plain accent wouldn't pass; the chosen tab
    // above uses `accentFill` for its background instead.
    EXPECT_NEAR(TahoeDesign::contrastRatio(Colors::accent, Qt::white), 4.02, 0.01);
}

} // namespace
