/*
 * Paints the overlay parts one by one onto a small transparent canvas and reads single pixels or
 * colour runs back, so no window or event loop is involved. Since the canvas starts fully
 * transparent, an alpha of 0 proves that nothing was drawn at a point. Probe positions are worked
 * out from the layout in canvas pixels, so a change of size or spacing in a part means working
 * them out again. Texts, widths and colours that a part can report itself are checked directly,
 * without painting.
 */
#include "OverlayCanvas.h"

#include "Director/AIEngineerState.h"
#include "Views/Director/DirectorPercent.h"
#include "Views/Director/Overlay/AIEngineerCompositeOverlay.h"
#include "Views/Director/Overlay/AIEngineerOverlay.h"
#include "Views/Director/Overlay/AudioLevelOverlay.h"
#include "Views/Director/Overlay/LabelView.h"
#include "Views/Director/Overlay/PTZStatusOverlay.h"
#include "Views/Director/Overlay/RuleOfThirdsGrid.h"
#include "Views/Director/Overlay/ScoreBar.h"
#include "Views/Director/Overlay/ShotScoreOverlay.h"
#include "Views/Director/Overlay/SubjectBoundingBox.h"
#include "Views/Director/SourceAudio.h"
#include "Views/Style/TahoeDesign.h"

#include <gtest/gtest.h>

#include <limits>

namespace tessaroy::views {
namespace {

using Colors = TahoeDesign::SystemColors;
using test::isColour;
using test::paintedCanvas;

// Confidence is fixed at 0.95 and the source defaults to cam1, so a test states only what it is
// about. Boxes are fractions with the origin at the bottom left.
director::Subject overlaySubject(QString label, QRectF box, QString source = QStringLiteral("cam1"))
{
    director::Subject subject;
    subject.label = std::move(label);
    subject.boundingBox = box;
    subject.confidence = 0.95f;
    subject.sourceID = std::move(source);
    return subject;
}

TEST(SubjectBoxOverlay, MapsTheBottomLeftBoxOntoTheViewFlipped)
{
    const SubjectBoundingBox box(
        overlaySubject("Person", {0.3, 0.3, 0.2, 0.4}), false, true, true, {640, 360});
    const QRectF rect = box.screenRect();
    EXPECT_DOUBLE_EQ(rect.x(), 192);
    // The flip puts the top at (1 - 0.3 - 0.4) * 360 = 108. That difference is not exact in
    // binary, hence the small tolerance here and for the height.
    EXPECT_NEAR(rect.y(), 108, 1e-9);
    EXPECT_DOUBLE_EQ(rect.width(), 128);
    EXPECT_NEAR(rect.height(), 144, 1e-9);
}

TEST(SubjectBoxOverlay, DrawsEachBoxInTheColourOfItsKindWhereTheSubjectIs)
{
    struct Case {
        QString label;
        bool primary;
        QColor colour;
    };
    // Labels are matched with their case: "person" gets the same orange as the unlisted "Tracked",
    // not the green of "Person". Being primary beats the kind, so the last Face is yellow instead
    // of blue.
    for (const Case& c : {Case {"Person", false, Colors::green}, Case {"Face", false, Colors::blue},
             Case {"Tracked", false, Colors::orange}, Case {"person", false, Colors::orange},
             Case {"Face", true, Colors::yellow}}) {
        SCOPED_TRACE(c.label.toStdString());
        const director::Subject subject = overlaySubject(c.label, {0.25, 0.25, 0.5, 0.5});
        const std::optional<QUuid> primary = c.primary ? std::optional(subject.id) : std::nullopt;
        // On 200 by 120 the box spans x 50..150 and y 30..90.
        const QImage canvas = paintedCanvas({200, 120}, [&](QPainter& painter) {
            AIEngineerOverlay({subject}, primary, true, false, false).paint(painter, {200, 120});
        });
        EXPECT_TRUE(isColour(canvas, 50, 60, c.colour));
        // The box ends at x 150 and y 90, so its last pixels are 149 and 89.
        EXPECT_TRUE(isColour(canvas, 149, 60, c.colour));
        EXPECT_TRUE(isColour(canvas, 100, 89, c.colour));
        EXPECT_EQ(canvas.pixelColor(100, 60).alpha(), 0) << "the picture stays visible inside the box";
        EXPECT_EQ(canvas.pixelColor(20, 60).alpha(), 0);
    }
}

TEST(SubjectBoxOverlay, DrawsNothingWithTheBoxesOff)
{
    const director::Subject subject = overlaySubject("Person", {0.25, 0.25, 0.5, 0.5});
    const QImage canvas = paintedCanvas({200, 120}, [&](QPainter& painter) {
        // The boxes flag is off while the two flags after it are on and the subject is primary, so
        // none of these may bring anything back onto the canvas.
        AIEngineerOverlay({subject}, subject.id, false, true, true).paint(painter, {200, 120});
    });
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            ASSERT_EQ(canvas.pixelColor(x, y).alpha(), 0);
}

TEST(SubjectBoxOverlay, DrawsABoxOnlyOverPicturesShownSoonAfterTheFrameItWasFoundIn)
{
    constexpr std::uint64_t second = 1'000'000'000;
    // The limit is inclusive: a box exactly this old is still drawn, one nanosecond more and it is
    // dropped.
    constexpr std::uint64_t oldest = AIEngineerOverlay::maxBoxAgeNanoseconds;
    struct Case {
        const char* what;
        std::uint64_t frame;
        std::optional<std::uint64_t> shown;
        bool drawn;
    };
    // Times are unsigned, so a frame at 5 s under a picture at 4 s would give a huge wrapped age
    // if simply subtracted; such a box must still be drawn. A frame time of 0 and a missing
    // picture time both mean unknown, and then age does not hide the box.
    for (const Case& c : {Case {"the frame itself", 5 * second, 5 * second, true},
             Case {"as old as a box may be", 5 * second, 5 * second + oldest, true},
             Case {"older", 5 * second, 5 * second + oldest + 1, false},
             Case {"a frame newer than the picture", 5 * second, 4 * second, true},
             Case {"a frame of unknown time", 0, 5 * second, true},
             Case {"a picture of unknown time", 5 * second, std::nullopt, true}}) {
        SCOPED_TRACE(c.what);
        director::Subject subject = overlaySubject("Person", {0.25, 0.25, 0.5, 0.5});
        subject.frameHostTime = c.frame;
        const AIEngineerOverlay overlay({subject}, std::nullopt, true, false, false, c.shown);
        // The list and the painted pixels are both checked, so the age rule cannot hold in one and
        // be lost in the other.
        EXPECT_EQ(overlay.drawnSubjects().size(), c.drawn ? 1 : 0);
        const QImage canvas = paintedCanvas({200, 120}, [&](QPainter& painter) {
            overlay.paint(painter, {200, 120});
        });
        EXPECT_EQ(isColour(canvas, 50, 60, Colors::green), c.drawn);
    }
}

TEST(SubjectBoxOverlay, CaptionTruncatesThePercentageAndNeverConvertsANonFiniteOne)
{
    struct Case {
        float confidence;
        QString text;
    };
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    // The results depend on float arithmetic. 0.53f is a little below 0.53, so times 100 it is
    // 52.999996 and is cut to 52. 0.95f is also a little low, but its float product rounds to
    // exactly 95; in double it would be 94.999999 and show 94. 1e30 is finite, yet its percentage
    // is far beyond a 64-bit integer, and such a conversion is undefined, so it reads as dashes
    // too.
    for (const Case& c : {Case {0.95f, "Person 95%"}, Case {0.999f, "Person 99%"}, Case {1.0f, "Person 100%"},
             Case {0.0f, "Person 0%"}, Case {0.53f, "Person 52%"}, Case {0.59f, "Person 58%"},
             Case {nan, "Person --%"}, Case {infinity, "Person --%"}, Case {1e30f, "Person --%"}}) {
        EXPECT_EQ(LabelView(QStringLiteral("Person"), c.confidence, Colors::green, false).text(), c.text);
    }
    EXPECT_EQ(LabelView(std::nullopt, 0.5f, Colors::green, true).text(), "50%");
    // The same 87.6 goes up to 88 in one helper and down to 87 in the other, so they are not
    // interchangeable.
    EXPECT_EQ(roundedPercentText(0.876f), "88%");
    EXPECT_EQ(truncatedPercentText(0.876f), "87%");
}

TEST(RuleOfThirdsOverlay, DrawsTheLinesAtTheThirdsWithDotsOnTheCrossings)
{
    const QImage canvas = paintedCanvas({300, 150}, [](QPainter& painter) {
        RuleOfThirdsGrid().paint(painter, {300, 150});
    });
    // A 1-wide line on a pixel boundary shares its 0.3 opacity between the two pixels beside it.
    const auto lit = [&](int x, int y) { return canvas.pixelColor(x, y).alpha() > 20; };
    // Half of 0.3 opacity is an alpha of about 38, which clears the limit of 20. The lines fall at
    // x 100 and 200 and at y 50 and 100.
    EXPECT_TRUE(lit(100, 10));
    EXPECT_TRUE(lit(200, 140));
    EXPECT_TRUE(lit(20, 50));
    EXPECT_TRUE(lit(280, 100));
    EXPECT_FALSE(lit(50, 25));
    EXPECT_FALSE(lit(150, 75));
    // The dots are brighter than the lines.
    EXPECT_GT(canvas.pixelColor(101, 51).alpha(), 100);
    // Six pixels diagonally off the crossing at 100, 50: clear of both lines and outside the dot.
    EXPECT_FALSE(lit(106, 56));
}

TEST(ShotScoreOverlayPaint, BarsAreTheirValuesShareOfTheTrackInTheirColours)
{
    director::ShotScore score;
    score.sourceID = "cam1";
    // The three scores above zero fall into three colour bands, so the longest run of a colour can
    // be matched to one value: 59.4, 33 and 16.5 pixels of the 66.
    score.subjectScore = 0.9f;
    score.audioScore = 0.5f;
    score.compositionScore = 0.25f;
    score.motionScore = 0.0f;
    const ShotScoreOverlay card(score, director::ShotWeights {});
    EXPECT_EQ(card.size().width(), 92);
    const QImage canvas = paintedCanvas({100, 100}, [&](QPainter& painter) { card.paint(painter, {0, 0}); });
    // Tracks are 66 wide: 80 less the label and the gap.
    EXPECT_NEAR(test::longestRun(canvas, Colors::green), 0.9 * 66, 1.5);
    EXPECT_NEAR(test::longestRun(canvas, Colors::yellow), 0.5 * 66, 1.5);
    EXPECT_NEAR(test::longestRun(canvas, Colors::red), 0.25 * 66, 1.5);
}

TEST(ShotScoreOverlayPaint, ColourThresholdsAndTotalText)
{
    struct Case {
        float value;
        QColor colour;
    };
    // Both limits belong to the lower band: exactly 0.7 is yellow and exactly 0.4 is red. The
    // comparison has to be made in float, because 0.4f is slightly above the double 0.4 and would
    // turn yellow. NaN fails every "greater than" test and so ends up red.
    for (const Case& c :
        {Case {0.71f, Colors::green}, Case {0.7f, Colors::yellow}, Case {0.41f, Colors::yellow},
            Case {0.4f, Colors::red}, Case {std::numeric_limits<float>::quiet_NaN(), Colors::red}})
        EXPECT_EQ(ScoreBar("S", c.value).barColor(), c.colour) << c.value;
    // NaN gives an empty bar, and a value above 1 is held to the track's width.
    EXPECT_EQ(ScoreBar("S", std::numeric_limits<float>::quiet_NaN()).fillWidth(66), 0);
    EXPECT_EQ(ScoreBar("S", 1.5f).fillWidth(66), 66);

    director::ShotScore score;
    for (float* component : {&score.compositionScore, &score.subjectScore, &score.motionScore,
             &score.audioScore, &score.varietyScore, &score.qualityScore})
        *component = 0.5f;
    // Six equal halves total 50%, so the default weights add up to 1. Raising variety by 0.5 then
    // adds 5 points, which makes its weight about 0.1.
    EXPECT_EQ(ShotScoreOverlay(score, {}).totalText(), "50%");
    score.varietyScore = 1.0f;
    EXPECT_EQ(ShotScoreOverlay(score, {}).totalText(), "55%");
}

TEST(AudioLevelOverlayPaint, LightsTheSegmentsBelowTheLoudness)
{
    struct Case {
        float loudness;
        int green;
        int yellow;
        int red;
    };
    // Segment i is lit when i / 10 is below the loudness: 0.05 lights only segment 0, and 0.6
    // lights 0 to 5 but not 6, whose threshold it merely equals. Segments 0 to 5 are green, 6 and
    // 7 yellow, 8 and 9 red. Above 1 all ten are lit, and NaN lights none.
    for (const Case& c :
        {Case {0, 0, 0, 0}, Case {0.05f, 1, 0, 0}, Case {0.6f, 6, 0, 0}, Case {0.95f, 6, 2, 2},
            Case {1.5f, 6, 2, 2}, Case {std::numeric_limits<float>::quiet_NaN(), 0, 0, 0}}) {
        SCOPED_TRACE(c.loudness);
        director::AudioState state;
        state.sourceID = "cam1";
        state.loudness = c.loudness;
        const AudioLevelOverlay meter(state);
        const QImage canvas = paintedCanvas({80, 40}, [&](QPainter& painter) {
            meter.paint(painter, {0, 0});
        });
        // Segment i spans x 8 + 6i .. 8 + 6i + 4 on row 16.
        int green = 0, yellow = 0, red = 0;
        for (int index = 0; index < 10; ++index) {
            // The middle column of the segment, from x 10 for the first to x 64 for the last,
            // which keeps the probe off the gaps and edges.
            const int x = 8 + 6 * index + 2;
            green += isColour(canvas, x, 16, Colors::green);
            yellow += isColour(canvas, x, 16, Colors::yellow);
            red += isColour(canvas, x, 16, Colors::red);
        }
        EXPECT_EQ(green, c.green);
        EXPECT_EQ(yellow, c.yellow);
        EXPECT_EQ(red, c.red);
    }
}

TEST(NoAudioOverlays, ASourceWithoutSoundReadsNoAudioInItsMeterAndItsScore)
{
    director::AIEngineerState state;
    director::AudioState heard;
    heard.loudness = 0.6f;
    state.audioStates = {{"mic", heard}};
    ASSERT_TRUE(heardAudio(state, "mic"));
    ASSERT_FALSE(heardAudio(state, "cam1"));

    const AudioLevelOverlay silent(heardAudio(state, "cam1"));
    EXPECT_EQ(silent.caption(), "No audio");
    const QImage plate = paintedCanvas({120, 40}, [&](QPainter& painter) { silent.paint(painter, {0, 0}); });
    EXPECT_GT(plate.pixelColor(4, int(silent.size().height() / 2)).alpha(), 100) << "a plate, not nothing";
    EXPECT_EQ(test::longestRun(plate, TahoeDesign::withOpacity(Colors::gray, 0.3)), 0) << "no meter of zero";
    EXPECT_EQ(AudioLevelOverlay(heardAudio(state, "mic")).caption(), "");

    // The audio term of a silent source's score is no bar of 0.5 but the words.
    director::ShotScore score;
    score.audioScore = 0.5f;
    const QImage card = paintedCanvas({100, 100}, [&](QPainter& painter) {
        // The third argument says whether the source has sound. With it false, the audio score of
        // 0.5 must not appear as a yellow bar.
        ShotScoreOverlay(score, {}, heardAudio(state, "cam1").has_value()).paint(painter, {0, 0});
    });
    EXPECT_EQ(test::longestRun(card, Colors::yellow), 0);
    EXPECT_EQ(ScoreBar("A", std::nullopt).caption(), "No audio");
    EXPECT_EQ(ScoreBar("A", std::nullopt).fillWidth(66), 0);
    EXPECT_EQ(ScoreBar("A", 0.5f).caption(), "");
}

TEST(PTZStatusOverlayText, ReadoutFollowsPrintfSigns)
{
    // Pan and tilt carry a plus sign when positive, zoom does not.
    EXPECT_EQ(
        PTZStatusOverlay(director::PTZPosition {0.25f, -0.1f, 0.4f}, false, director::PTZLink::connected)
            .readout(),
        QStringList({"P: +0.25", "T: -0.10", "Z: 0.40"}));
    // Rounding to two places leaves zero but keeps the minus sign, as printf does.
    EXPECT_EQ(PTZStatusOverlay(director::PTZPosition {-0.001f, 0, 0}, false, director::PTZLink::connected)
                  .readout()
                  .front(),
        "P: -0.00");
    EXPECT_TRUE(PTZStatusOverlay(std::nullopt, true, director::PTZLink::disconnected).readout().isEmpty());
}

TEST(CompositeOverlayPaint, DrawsOnlyItsSourceAndThePTZPlateOnlyForAPTZCamera)
{
    director::AIEngineerState state;
    const director::Subject other = overlaySubject("Person", {0.05, 0.65, 0.3, 0.3}, "cam2");
    state.subjects = {overlaySubject("Face", {0.4, 0.55, 0.3, 0.3}), other};
    // The primary subject belongs to cam2, so this also shows that being primary does not carry a
    // box into another source's overlay.
    state.primarySubjectID = other.id;
    state.ptzFollowing = {{"cam1", true}};
    director::CameraConfig config;
    config.sourceID = "cam1";
    state.cameraConfigs = {config};
    // Holds state by reference, so each call paints the camera configuration as it is at that
    // moment; the test changes it between calls.
    const auto paint = [&](bool ptz) {
        return paintedCanvas({200, 100}, [&](QPainter& painter) {
            AIEngineerCompositeOverlay(state, "cam1", true, true, ptz, true).paint(painter, {200, 100});
        });
    };
    QImage canvas = paint(true);
    // cam1's face spans x 80..140, y 15..45; cam2's person would be at x 10..70, y 5..35.
    EXPECT_TRUE(isColour(canvas, 80, 30, Colors::blue));
    EXPECT_EQ(canvas.pixelColor(10, 20).alpha(), 0);
    EXPECT_EQ(canvas.pixelColor(190, 4).alpha(), 0) << "not a PTZ camera: no status plate";

    state.cameraConfigs = {director::CameraConfig {.sourceID = "cam1", .isPTZ = true}};
    canvas = paint(true);
    EXPECT_GT(canvas.pixelColor(190, 10).alpha(), 100) << "the plate in the top-right corner";
    // The plate needs both the flag and a PTZ camera: the flag alone drew none above, and here the
    // camera alone draws none.
    canvas = paint(false);
    EXPECT_EQ(canvas.pixelColor(190, 10).alpha(), 0);
}

TEST(PTZStatusOverlayText, TheDotReadsTheLinkAndIsGreyWhileNobodyAsks)
{
    using Link = director::PTZLink;
    const std::pair<Link, QColor> cases[]
        = {{Link::connected, Colors::green}, {Link::notAnswering, Colors::orange},
            {Link::disconnected, Colors::red}, {Link::notAsked, Colors::gray}};
    // No position is given, so the colour has to come from the link alone.
    for (const auto& [link, colour] : cases)
        EXPECT_EQ(PTZStatusOverlay(std::nullopt, false, link).dotColour(), colour);
}

} // namespace
} // namespace tessaroy::views
