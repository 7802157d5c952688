// The compact switcher pane and its parts on a real switcher: the frame-count camera view's rules on a
// manual clock, the pane monitor's sources, badge and drops, the transport row's times, and the pane's
// blocks, buttons and camera strip.
#include "Platform/Ui/FontRole.h"
#include "Views/Monitor/MonitorPlaceholder.h"
#include "Views/Style/TahoeDesign.h"
#include "Views/Switcher/EfficientCameraView.h"
#include "Views/Switcher/VJMediaPlaybackControls.h"
#include "Views/Switcher/VJPreviewMonitor.h"
#include "Views/Switcher/VJPreviewProgramPane.h"
#include "Views/SymbolInk.h"

#include "Devices/CameraFeed.h"
#include "Effects/EffectDragItem.h"
#include "Production/ProductionTestRig.h"
#include "Production/SwitcherRig.h"

#include <QMenu>
#include <QMimeData>

#include <gtest/gtest.h>

#include <cmath>

using namespace tessaroy;
using Status = devices::CameraFeed::ConnectionStatus;

namespace {

// The picture is one opaque colour throughout, so a test can read a single pixel, such as (1, 1),
// and know what the whole frame shows.
QImage solid(Qt::GlobalColor colour)
{
    QImage picture(64, 36, QImage::Format_ARGB32_Premultiplied);
    picture.fill(colour);
    return picture;
}

// Hands the feed a picture and then raises its frame count by one. The picture goes first, so
// whoever reacts to the new count already finds the picture that belongs to it.
void frame(devices::CameraFeed& feed, const QImage& picture)
{
    feed.previewImage = picture;
    feed.frameCount = feed.frameCount.get() + 1;
}

// Packs one named effect under the MIME type that the pane monitors accept. The caller owns the
// data and must keep it alive for the length of the drop. The payload is dereferenced unchecked,
// so the name has to be one that gives transfer data.
std::unique_ptr<QMimeData> effectDrop(const QString& name)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(effects::EffectDragItem::transferMimeType),
        *effects::EffectDragItem(name).transferData());
    return data;
}

TEST(EfficientCameraView, ShowsANewFrameOnlyOfAConnectedFeedThroughTheBusChain)
{
    test::SwitcherRig rig;
    auto feed = rig.addCamera("A");
    // The flag true ties the view to the preview bus, whose effect chain is used further down. The
    // view runs on the rig's manual clock, so its picture changes only when the test advances
    // ticks.
    views::EfficientCameraView view(feed, *rig.switcher, true, rig.clock);
    rig.advanceTicks(3);
    EXPECT_TRUE(view.shownImage().isNull());

    // Frames of a feed still connecting wait; they show on the first tick once it is connected.
    feed->connectionStatus = Status::connecting();
    frame(*feed, solid(Qt::red));
    rig.advanceTicks(3);
    EXPECT_TRUE(view.shownImage().isNull());
    feed->connectionStatus = Status::connected();
    // No new frame is sent after the feed connects. The red frame counted while connecting must
    // still pass as unshown, so the view may not mark a frame as seen while it holds it back.
    rig.advanceTicks(2);
    ASSERT_FALSE(view.shownImage().isNull());
    // The match is exact: with no effects in the chain the pixel must arrive unchanged.
    EXPECT_EQ(view.shownImage().pixel(1, 1), QColor(Qt::red).rgb());

    // Through the preview chain, only while it holds effects.
    rig.switcher->addEffectToPreview(QStringLiteral("Black & White"));
    // Adding an effect does not make a new frame, so one is sent. It is the same red as before, so
    // only the chain can account for a different pixel.
    frame(*feed, solid(Qt::red));
    rig.advanceTicks(2);
    const QRgb processed = view.shownImage().pixel(1, 1);
    // Pure red comes in with red 255 and green 0. Equal channels therefore show that the black and
    // white effect really ran.
    EXPECT_EQ(qRed(processed), qGreen(processed));

    // A stopped feed keeps the last picture; an empty picture with a new frame clears it.
    feed->connectionStatus = Status::disconnected();
    frame(*feed, solid(Qt::blue));
    rig.advanceTicks(2);
    EXPECT_EQ(view.shownImage().pixel(1, 1), processed);
    feed->connectionStatus = Status::connected();
    // The null picture comes with a raised count on a connected feed. That sets it apart from the
    // stopped feed above, where the last picture had to stay.
    frame(*feed, QImage());
    rig.advanceTicks(2);
    EXPECT_TRUE(view.shownImage().isNull());
}

TEST(VJMediaPlaybackControls, WritesMinutesUnboundedAndDoesNothingWithoutAPlayer)
{
    // Minutes are never folded into hours and fractions of a second are cut off: 3725 is 62 * 60 +
    // 5, hence 62:05, and 59.9 stays at 00:59. NaN and infinity have no integer value to convert
    // to, so they must come out as 00:00.
    const std::pair<double, const char*> cases[] = {{0, "00:00"}, {59.9, "00:59"}, {61, "01:01"},
        {3725, "62:05"}, {6000, "100:00"}, {std::nan(""), "00:00"}, {INFINITY, "00:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(views::VJMediaPlaybackControls::formatTime(seconds), QString::fromLatin1(text)) << seconds;

    test::SwitcherRig rig;
    rig.switcher->setStudioModeEnabled(true);
    // A still image puts media on the program bus without giving it a player, which is the state
    // the rest of this test relies on.
    rig.switcher->loadToProgram(production::ContentSource::media(
        test::mediaFileAt(QStringLiteral("/tmp/still.png"), media::MediaFileType::image)));
    views::VJMediaPlaybackControls row(*rig.switcher, false);
    EXPECT_EQ(row.progressFraction(), 0.0);
    EXPECT_EQ(row.elapsedText(), QStringLiteral("00:00"));
    EXPECT_EQ(row.totalText(), QStringLiteral("00:00"));
    EXPECT_EQ(row.playPauseButton().accessibleName(), QStringLiteral("Play"));
    // The program bus's symbol is red at the caption size.
    const int caption = platform::font(platform::FontRole::caption).pixelSize();
    EXPECT_EQ(row.playPauseButton().iconSize(), QSize(caption, caption));
    // The icon is drawn at the button's own icon size and its ink is compared with a tolerance,
    // not pixel for pixel.
    EXPECT_TRUE(test::nearColour(
        test::symbolInk(row.playPauseButton().icon().pixmap(row.playPauseButton().iconSize())),
        views::TahoeDesign::SystemColors::red));
    row.playPauseButton().click();
    // Work queued by the click gets its turn first, so a late switch to playing would be caught by
    // the next check.
    rig.turn();
    EXPECT_FALSE(row.isPlaying());
    // A position past the duration is passed on as it is.
    rig.switcher->programDuration = 10.0;
    rig.switcher->programCurrentTime = 12.5;
    // 12.5 of 10 seconds gives 1.25: the row does not clamp the fraction to 1, so whoever draws it
    // must cope with values above that.
    EXPECT_DOUBLE_EQ(row.progressFraction(), 1.25);
}

TEST(VJPreviewMonitor, ShowsTheBusCaseCountsEffectsAndTakesTheFirstDroppedEffect)
{
    test::SwitcherRig rig;
    rig.switcher->setStudioModeEnabled(true);
    // Both monitors share the switcher, the effects and the clock and differ only in the bus flag,
    // so anything that leaks from one bus to the other shows up in the checks below.
    views::VJPreviewMonitor preview(*rig.switcher, *rig.effects, true, rig.clock, nullptr, rig.hub);
    views::VJPreviewMonitor program(*rig.switcher, *rig.effects, false, rig.clock, nullptr, rig.hub);
    EXPECT_EQ(preview.placeholderText(), QStringLiteral("No Preview"));
    EXPECT_EQ(program.placeholderText(), QStringLiteral("No Program"));
    EXPECT_TRUE(program.contextActions().isEmpty());

    auto feed = rig.addCamera("A");
    rig.switcher->loadToPreview(production::ContentSource::camera(feed));
    // The cast gives null for any other widget, so this proves that loading a camera replaced the
    // placeholder with the camera view. No event loop turn is needed in between.
    EXPECT_NE(qobject_cast<views::EfficientCameraView*>(preview.picture()), nullptr);
    EXPECT_TRUE(preview.placeholderText().isEmpty());

    // Several items in one drop: the first decodable one joins the chain.
    auto data = effectDrop(QStringLiteral("Black & White"));
    ASSERT_TRUE(program.dropEffects(*data));
    // A second drop adds to the chain instead of replacing it, which is why the count below is 2.
    // The temporary drop data lives until the end of this statement, long enough for the call.
    ASSERT_TRUE(program.dropEffects(*effectDrop(QStringLiteral("Pixelate"))));
    EXPECT_EQ(program.effectCount(), 2);
    EXPECT_EQ(preview.effectCount(), 0);
    QMimeData foreign;
    // The bytes look like an effect, but they come under another MIME type. The type decides, so
    // the drop is refused.
    foreign.setData(QStringLiteral("application/octet-stream"), "{\"effectType\":\"Pixelate\"}");
    EXPECT_FALSE(program.dropEffects(foreign));

    const QList<QAction*> actions = program.contextActions();
    // The bus still has no source, yet it now offers two actions where it had none before: the
    // menu depends on the chain holding effects. The order matters, as the actions are used by
    // index.
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Clear Effects"));
    // The chain is selected before it is cleared, so the comparison is made while it still holds
    // its two effects.
    actions[1]->trigger();
    EXPECT_EQ(rig.effects->selectedChain.get(), rig.switcher->getProgramEffectChain());
    actions[0]->trigger();
    EXPECT_EQ(program.effectCount(), 0);
}

TEST(VJPreviewProgramPane, FollowsStudioModeAndLoadsTheStripsCamerasThroughTheSwitcher)
{
    // Percentages are truncated, not rounded: 0.999 gives 99%. 0.29 * 100 is 28.999999999999996 in
    // a double, hence 28%.
    const std::pair<double, const char*> percents[]
        = {{0, "0%"}, {0.5, "50%"}, {1, "100%"}, {0.999, "99%"}, {0.29, "28%"}};
    for (const auto& [value, text] : percents)
        EXPECT_EQ(views::VJPreviewProgramPane::crossfadePercent(value), QString::fromLatin1(text)) << value;

    test::ProductionTestRig rig;
    rig.devices.addCamera("A");
    auto manager = rig.build();
    ASSERT_TRUE(manager);
    ASSERT_TRUE(test::ProductionTestRig::feedsRunning(*manager, 1));
    production::PreviewProgramManager& switcher = manager->previewProgramManager();
    views::VJPreviewProgramPane pane(*manager, rig.devices.clock);
    // The pane lies on the table's grey at a tenth.
    EXPECT_TRUE(pane.styleSheet().contains(
        views::TahoeDesign::withOpacity(views::TahoeDesign::SystemColors::gray, 0.1).name(QColor::HexArgb)));
    pane.show();
    // The pane's updates pass through the event loop, so the test spins briefly after a change
    // before it reads the widgets.
    test::spinFor(std::chrono::milliseconds(5));
    // isHidden() tells whether the block itself was hidden, which does not depend on its parents
    // being on screen.
    EXPECT_TRUE(pane.previewBlock().isHidden());
    EXPECT_TRUE(pane.crossfadeBlock().isHidden());
    EXPECT_FALSE(pane.autoButton().isEnabled());
    EXPECT_EQ(pane.programLabel(), QStringLiteral("No Source"));
    ASSERT_EQ(pane.sourceButtons().size(), 1);
    // With studio mode off a load to preview goes to program.
    pane.sourceButtons().front()->menu()->actions().front()->trigger();
    test::spinFor(std::chrono::milliseconds(5));
    ASSERT_TRUE(switcher.programSource->asCamera());
    EXPECT_EQ(pane.programLabel(), switcher.programSourceDisplayName());

    switcher.setStudioModeEnabled(true);
    test::spinFor(std::chrono::milliseconds(5));
    EXPECT_FALSE(pane.previewBlock().isHidden());
    // Preview is still empty, because the earlier load went to program. Without a preview source
    // there is nothing for AUTO to bring in.
    EXPECT_FALSE(pane.autoButton().isEnabled());
    pane.takeButton().click();
    // TAKE with an empty preview must not blank the program: the camera loaded before stays on it.
    EXPECT_TRUE(switcher.programSource->asCamera());
    pane.crossfader().setValue(370);
    test::spinFor(std::chrono::milliseconds(5));
    // The slider counts in thousandths, so 370 stands for 0.37 and reads 37%.
    EXPECT_EQ(pane.crossfadeReadout(), QStringLiteral("37%"));
    // The same menu action as before now fills preview, since studio mode is on, and that is what
    // enables AUTO.
    pane.sourceButtons().front()->menu()->actions().front()->trigger();
    test::spinFor(std::chrono::milliseconds(5));
    EXPECT_TRUE(pane.autoButton().isEnabled());
    QCoro::waitFor(manager->cleanup());
}

TEST(VJPreviewProgramPane, ShowsAStripOfTheStagesCamerasThatLoadThemAsSources)
{
    test::ProductionTestRig rig;
    auto manager = rig.build();
    ASSERT_TRUE(manager);
    production::PreviewProgramManager& switcher = manager->previewProgramManager();
    switcher.setStudioModeEnabled(true);
    views::VJPreviewProgramPane pane(*manager, rig.devices.clock);
    pane.show();
    test::spinFor(std::chrono::milliseconds(5));
    EXPECT_TRUE(pane.sourceButtons().isEmpty());
    // Reads the buttons afresh on each call, because the strip may be rebuilt when the set of
    // cameras changes.
    const auto labels = [&] {
        QStringList names;
        for (const QToolButton* button : pane.virtualCameraButtons())
            names << button->accessibleName();
        return names;
    };
    EXPECT_EQ(labels(), QStringList {"Default Cam"});

    manager->loadTemplate(production::StudioTemplate::news);
    test::spinFor(std::chrono::milliseconds(5));
    EXPECT_EQ(labels(), (QStringList {"Default Cam", "Main Camera", "Wide Shot"}));
    QToolButton* mainCamera = pane.virtualCameraButtons().at(1);
    EXPECT_FALSE(mainCamera->icon().isNull());
    mainCamera->menu()->actions().front()->trigger();
    test::spinFor(std::chrono::milliseconds(5));
    ASSERT_TRUE(switcher.previewSource->asVirtualCamera());
    // The strip and the manager list the virtual cameras in the same order, so index 1 means the
    // same camera in both.
    EXPECT_EQ(switcher.previewSource->asVirtualCamera()->camera, manager->availableVirtualCameras().at(1));
    // Compares the button's address: loading a source must not rebuild the strip, or the pointer
    // held since before the click would be stale.
    EXPECT_EQ(pane.virtualCameraButtons().at(1), mainCamera) << "the strip stays while its cameras do";
    QCoro::waitFor(manager->cleanup());
}

} // namespace

// The fixed look of an empty pane monitor: its symbol at the title-2 size above caption-2 text, both
// grey at 0.5 on black.
TEST(VJPreviewMonitor, AnEmptyBusKeepsThePlaceholdersMeasures)
{
    test::SwitcherRig rig;
    rig.switcher->setStudioModeEnabled(true);
    struct Case {
        bool isPreview;
        const char* symbol;
        const char* text;
    };
    for (const Case& c :
        {Case {true, "tv", "No Preview"}, Case {false, "dot.radiowaves.left.and.right", "No Program"}}) {
        views::VJPreviewMonitor monitor(
            *rig.switcher, *rig.effects, c.isPreview, rig.clock, nullptr, rig.hub);
        const auto* placeholder = qobject_cast<const views::MonitorPlaceholder*>(monitor.picture());
        ASSERT_TRUE(placeholder) << c.text;
        // A reference into the placeholder, valid only while this round's monitor lives.
        const views::MonitorPlaceholder::Content& shown = placeholder->content();
        EXPECT_EQ(shown.symbolName, QString::fromLatin1(c.symbol));
        EXPECT_EQ(shown.text, QString::fromLatin1(c.text));
        EXPECT_EQ(shown.symbolSidePixels, platform::font(platform::FontRole::title2).pixelSize());
        EXPECT_EQ(shown.textRole, platform::FontRole::caption2);
        EXPECT_EQ(shown.colour, views::TahoeDesign::withOpacity(views::TahoeDesign::SystemColors::gray, 0.5));
        // The 0.5 opacity is checked on the content above; the drawn ink is compared with the
        // plain grey.
        EXPECT_TRUE(test::nearColour(
            test::symbolInk(placeholder->symbolLabel()->pixmap()), views::TahoeDesign::SystemColors::gray));
    }
}
