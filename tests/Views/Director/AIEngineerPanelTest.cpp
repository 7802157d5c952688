/*
 * Drives the director's panel as an operator and a running director would, and reads back what its
 * widgets show. Most tests share a fixture that puts one panel over one view model on a manual
 * clock: they write the view model's state or click a control, let the event loop turn, then look
 * up labels, cards and buttons by object name. A short fixed wait is enough after a direct write
 * to the state, while work the director does on its own is waited for by polling. Tests of source
 * names and of the tracked list build the parts they need without the panel.
 */
#include "Views/Director/Panel/AIEngineerPanel.h"
#include "Director/DirectorViewModel.h"
#include "OverlayCanvas.h"
#include "Platform/Observe/NotificationCenter.h"
#include "Platform/Observe/NotificationNames.h"
#include "Platform/Time/ManualClock.h"
#include "Platform/Ui/AccessibleNames.h"
#include "Platform/Vision/PeopleAndFaces.h"
#include "Production/ContentSource.h"
#include "Support/EventLoop.h"
#include "Support/ViscaCameraSimulator.h"
#include "Views/Controls/FloatSlider.h"
#include "Views/Director/DirectorOverlayToggle.h"
#include "Views/Director/DirectorSourceNames.h"
#include "Views/Director/Overlay/DirectorMonitorOverlay.h"
#include "Views/Director/Panel/CameraConfigCard.h"
#include "Views/Director/Panel/CamerasTab.h"
#include "Views/Director/Panel/OverviewTab.h"
#include "Views/Director/Panel/SettingsSlider.h"
#include "Views/Director/Panel/SettingsTab.h"
#include "Views/Director/Panel/StatusCard.h"
#include "Views/Director/Panel/SubjectCard.h"
#include "Views/Director/Panel/SubjectsTab.h"
#include "Views/Style/TahoeDesign.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tessaroy::views {
namespace {

using director::CameraConfig;
using director::DirectorDecision;

// Hidden labels are collected too, since visibility is not looked at; a test that cares asks
// isVisibleTo itself. The texts come in the order findChildren gives, which the tests compare as
// the order of the rows.
QStringList labelTexts(const QWidget* root, const QString& objectName)
{
    QStringList texts;
    for (const QLabel* label : root->findChildren<QLabel*>(objectName))
        texts << label->text();
    return texts;
}

// Two subjects made here for one source differ only in the id each brings along, so tests that
// need to tell them apart keep the object or its id. The confidence of 0.873 is what the cards
// show as 87%.
director::Subject panelSubject(QString source)
{
    director::Subject subject;
    subject.label = QStringLiteral("Person");
    subject.boundingBox = {0.3, 0.3, 0.2, 0.4};
    subject.confidence = 0.873f;
    subject.sourceID = std::move(source);
    return subject;
}

class AIEngineerPanelTest : public ::testing::Test {
protected:
    // A stop a click started may still be under way; one more, queued behind it on every engine,
    // ends after it, so the view model is released with nothing of it running.
    void TearDown() override { QCoro::waitFor(viewModel.stop()); }

    // The panel refreshes a turn after the state announces a change.
    void settle() { test::spinFor(20ms); }

    // The cast gives null when the content now shown is not a Tab, so a caller can assert on the
    // result before using it.
    template<typename Tab>
    Tab* showTab(AIEngineerPanelTab tab)
    {
        panel.selectTab(tab);
        return qobject_cast<Tab*>(panel.tabContent());
    }

    // The order of these members matters: the view model is built on the clock and the
    // notifications, and the panel on the view model. Destruction runs the other way, so the panel
    // goes first and never outlives what it shows.
    platform::ManualClock clock;
    platform::NotificationCenter notifications;
    director::DirectorViewModel viewModel {
        {clock, clock, notifications, std::make_unique<platform::OpenCvPeopleAndFacesDetector>()}};
    // Shared with the panel, so a test can flip the toggle from outside and see the panel's switch
    // follow.
    std::shared_ptr<DirectorOverlayToggle> overlays = std::make_shared<DirectorOverlayToggle>();
    AIEngineerPanel panel {viewModel, overlays};
};

// Nothing is written to the state first, so this pins the starting values: no program source, then
// zero subjects, automatic switches and decisions, in the order the cards stand.
TEST_F(AIEngineerPanelTest, ANewPanelShowsTheOverviewOfAStoppedDirector)
{
    EXPECT_EQ(panel.statusText(), "Inactive");
    EXPECT_FALSE(panel.runSwitch()->isChecked());
    EXPECT_EQ(panel.selectedTab(), AIEngineerPanelTab::overview);
    EXPECT_GE(panel.minimumWidth(), 300);
    QStringList values;
    for (const StatusCard* card : panel.tabContent()->findChildren<StatusCard*>())
        values << card->value();
    EXPECT_EQ(values, QStringList({"None", "0", "0", "0"}));
    // The selected tab's button is recognised by the 0.2 in its style sheet, so a change to that
    // styling has to be carried over to these two checks.
    EXPECT_TRUE(panel.tabButton(AIEngineerPanelTab::overview)->styleSheet().contains("0.2"));
    EXPECT_FALSE(panel.tabButton(AIEngineerPanelTab::cameras)->styleSheet().contains("0.2"));

    // A tab is found by its exact title only: another case or a trailing space gives no tab rather
    // than a near match.
    EXPECT_EQ(aiEngineerPanelTab("Overview"), AIEngineerPanelTab::overview);
    EXPECT_EQ(aiEngineerPanelTab("overview"), std::nullopt);
    EXPECT_EQ(aiEngineerPanelTab("Overview "), std::nullopt);

    // Every control is named for assistive tools, in every tab.
    for (AIEngineerPanelTab tab : allAIEngineerPanelTabs) {
        panel.selectTab(tab);
        // Run again for each tab, after it is selected, so that the controls of the tab now
        // showing are among those named.
        platform::AccessibleNames::ensureAccessibleNames(&panel);
        for (const QWidget* control : panel.findChildren<QWidget*>()) {
            if (qobject_cast<const QAbstractButton*>(control) || qobject_cast<const QSlider*>(control)) {
                EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
            }
            // A switch says what it does where the operator sees it, in the words it is named by.
            if (const auto* box = qobject_cast<const QCheckBox*>(control)) {
                EXPECT_EQ(box->text(), box->accessibleName()) << control->objectName().toStdString();
            }
        }
    }
}

// The director is never started here, so the values written to the state stay as they are and each
// card can be compared with what was put in.
TEST_F(AIEngineerPanelTest, TheOverviewFollowsTheDirectorsState)
{
    // B scores 0.2 for its subject alone. With the default subject weight of 0.3 that makes 0.06,
    // shown as 6%. A falls 0.01 short in quality and must still read 100%, and C, with nothing
    // scored, reads 0%.
    director::ShotScore scoreB {.sourceID = "B", .subjectScore = 0.2f};
    director::ShotScore scoreA {.sourceID = "A",
        .compositionScore = 1,
        .subjectScore = 1,
        .motionScore = 1,
        .audioScore = 1,
        .varietyScore = 1,
        .qualityScore = 0.99f};
    director::ShotScore scoreC {.sourceID = "C"};
    QList<DirectorDecision> history;
    // Seven decisions a second apart, appended oldest first. The list below shows five of them
    // with the newest on top, so d7 to d3 appear and d2 and d1 do not.
    for (int index = 1; index <= 7; ++index)
        history.append({.toSourceID = QStringLiteral("d%1").arg(index),
            .reason = DirectorDecision::Reason::audioSwitch,
            .timestamp = QDateTime::currentDateTime().addSecs(index)});
    viewModel.state.currentProgramSource = QStringLiteral("cam1");
    viewModel.state.subjects = {panelSubject("cam1"), panelSubject("cam2")};
    viewModel.state.autoSwitchCount = 3;
    viewModel.state.totalDecisions = 4;
    // A confidence of 0.999 reads 99% below: it is cut, not rounded, so a decision short of
    // certain does not show as 100%. The source it came from is left unset on purpose for the
    // check on "fromSource".
    viewModel.state.lastDecision = DirectorDecision {
        .toSourceID = "cam2", .reason = DirectorDecision::Reason::motionSwitch, .confidence = 0.999f};
    viewModel.state.shotScores = {scoreB, scoreA, scoreC};
    viewModel.state.recentDecisions = history;
    settle();

    const QWidget* overview = panel.tabContent();
    QStringList values;
    for (const StatusCard* card : overview->findChildren<StatusCard*>())
        values << card->value();
    EXPECT_EQ(values, QStringList({"cam1", "2", "3", "4"}));
    const auto* from = overview->findChild<QLabel*>("fromSource");
    // Passes whether the label is absent or merely hidden, because either way the operator sees no
    // origin for the decision.
    EXPECT_FALSE(from && from->isVisibleTo(overview)) << "no source was on program before";
    EXPECT_EQ(labelTexts(overview, "toSource"), QStringList({"cam2"}));
    EXPECT_EQ(labelTexts(overview, "decisionConfidence"), QStringList({"99%"}));
    // The rows keep the order of the state's list and are not sorted by score: B with 6% stays
    // above A with 100%.
    EXPECT_EQ(labelTexts(overview, "scoreSource"), QStringList({"B", "A", "C"}));
    EXPECT_EQ(labelTexts(overview, "scorePercent"), QStringList({"6%", "100%", "0%"}));
    EXPECT_EQ(labelTexts(overview, "recentDestination"), QStringList({"d7", "d6", "d5", "d4", "d3"}));

    // The label exists even while there is no error, so the same pointer serves before and after
    // the message arrives. It is asserted first because the checks that follow dereference it.
    const auto* error = overview->findChild<QLabel*>("directorErrorMessage");
    ASSERT_NE(error, nullptr);
    EXPECT_FALSE(error->isVisibleTo(overview)) << "no error, no line";
    viewModel.state.errorMessage = QStringLiteral("Tracking failed on cam1, frame 9: bad picture");
    settle();
    EXPECT_TRUE(error->isVisibleTo(overview));
    EXPECT_EQ(error->text(), "Tracking failed on cam1, frame 9: bad picture");
    EXPECT_EQ(error->accessibleName(), error->text());
    EXPECT_EQ(labelTexts(overview, "toSource"), QStringList({"cam2"})) << "the cards below stay in place";

    // A present but empty program source is not "None".
    viewModel.state.currentProgramSource = QString();
    settle();
    EXPECT_EQ(overview->findChildren<StatusCard*>().front()->value(), "");
}

// What assistive tools read of a label: its name in the accessibility tree.
QString readName(const QWidget* widget)
{
    // The query takes a non-const object, hence the cast; only the name is read from what it
    // returns. A widget without an accessible interface gives an empty string.
    QAccessibleInterface* reading = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget));
    return reading ? reading->text(QAccessible::Name) : QString();
}

// A refresh keeps the row of everything still listed, the same widget where a screen reader left it,
// with its new values in the tree; only what left the list loses its row.
TEST_F(AIEngineerPanelTest, ARefreshKeepsTheRowsOfWhatIsStillListedWithTheirNewValues)
{
    // Two of the three subjects share cam1, so a refresh that matched cards by source could not
    // tell the one leaving from the one staying.
    director::Subject leaving = panelSubject("cam1");
    director::Subject staying = panelSubject("cam1");
    director::Subject moving = panelSubject("cam2");
    viewModel.state.subjects = {leaving, staying, moving};
    auto* subjects = showTab<SubjectsTab>(AIEngineerPanelTab::subjects);
    settle();
    ASSERT_EQ(subjects->cards().size(), 3);
    // A QPointer turns null when its widget is destroyed. That lets the test ask whether a card is
    // gone without touching freed memory.
    const QPointer<SubjectCard> left = subjects->cards()[0];
    const QPointer<SubjectCard> kept = subjects->cards()[1];
    const QPointer<SubjectCard> moved = subjects->cards()[2];
    staying.confidence = 0.5f;
    // Three subjects again, so the count alone proves nothing: the first has left, the third moves
    // to the front, the second stays in the middle with a new confidence, and a new one joins at
    // the end.
    viewModel.state.subjects = {moving, staying, panelSubject("cam2")};
    settle();
    ASSERT_EQ(subjects->cards().size(), 3);
    EXPECT_TRUE(left.isNull()) << "the subject that left takes its card along";
    // The card travels with its subject from the last place to the first, rather than being
    // refilled with another subject's values.
    EXPECT_EQ(subjects->cards()[0], moved.data());
    EXPECT_EQ(subjects->cards()[1], kept.data());
    EXPECT_EQ(readName(kept->findChild<QLabel*>("subjectConfidence")), "Confidence: 50%");

    viewModel.state.lastDecision = DirectorDecision {.toSourceID = "A", .confidence = 0.5f};
    viewModel.state.shotScores
        = {director::ShotScore {.sourceID = "A"}, director::ShotScore {.sourceID = "B"}};
    viewModel.state.recentDecisions = {*viewModel.state.lastDecision.get()};
    auto* overview = showTab<OverviewTab>(AIEngineerPanelTab::overview);
    settle();
    // Gathers guarded pointers to the rows as they are now, so that after the next refresh the
    // same widgets can be recognised or found destroyed.
    const auto rowsNamed = [&](const QString& objectName) {
        QList<QPointer<QLabel>> rows;
        for (QLabel* label : overview->findChildren<QLabel*>(objectName))
            rows.append(label);
        return rows;
    };
    const QList<QPointer<QLabel>> scores = rowsNamed("scoreSource");
    const QList<QPointer<QLabel>> recent = rowsNamed("recentDestination");
    const QList<QPointer<QLabel>> chosen = rowsNamed("toSource");
    ASSERT_EQ(scores.size(), 2);
    // Every list changes at once: the last decision now goes from A to B, the scores swap places
    // and gain C, and the recent decisions gain B after the older A.
    viewModel.state.lastDecision
        = DirectorDecision {.toSourceID = "B", .fromSourceID = QStringLiteral("A"), .confidence = 0.7f};
    viewModel.state.shotScores = {director::ShotScore {.sourceID = "B", .subjectScore = 1},
        director::ShotScore {.sourceID = "A"}, director::ShotScore {.sourceID = "C"}};
    viewModel.state.recentDecisions
        = {DirectorDecision {.toSourceID = "A"}, *viewModel.state.lastDecision.get()};
    settle();
    const QList<QLabel*> scoresNow = overview->findChildren<QLabel*>("scoreSource");
    ASSERT_EQ(scoresNow.size(), 3);
    EXPECT_EQ(labelTexts(overview, "scoreSource"), QStringList({"B", "A", "C"}));
    // Membership is checked instead of position, because the rows are meant to swap. The text
    // check above settles their order, this one that the widgets are the same.
    EXPECT_TRUE(scoresNow.contains(scores[0].data()) && scoresNow.contains(scores[1].data()))
        << "A and B keep their rows as they change places";
    ASSERT_FALSE(recent.front().isNull());
    // Unlike the subject cards, a row here belongs to its place in the list: the top row showed A
    // and now shows B. The null check comes first, as readName needs a living label.
    EXPECT_EQ(readName(recent.front()), "B") << "the newest decision in the row that showed the newest";
    ASSERT_FALSE(chosen.front().isNull());
    EXPECT_EQ(readName(chosen.front()), "B");
    EXPECT_EQ(labelTexts(overview, "decisionConfidence"), QStringList({"70%"}));
}

// Covers three ways to a name: a configured camera's own, a clip's file name learnt from the
// preview or program bus, and otherwise a general word for the kind of source. An id is not shown
// even when nothing is known about it.
TEST(DirectorSourceNamesTest, NamesSourcesAsTheOperatorKnowsThemAndNeverByTheirIds)
{
    struct Buses : platform::ObservableObject {
        DirectorSourceNames::Bus preview {this, production::ContentSource::none()};
        DirectorSourceNames::Bus program {this, production::ContentSource::none()};
    } buses;
    director::AIEngineerState state;
    state.cameraConfigs = {CameraConfig {.name = "Test Camera", .sourceID = "camera-A1"}};
    const auto clip = [](QString name) {
        media::MediaFile file;
        file.name = std::move(name);
        return production::ContentSource::media(file);
    };
    const production::ContentSource walkers = clip("walkers.avi");
    const production::ContentSource interview = clip("interview.mp4");
    buses.preview = walkers;
    // Made after the preview was set and before the program changes, so both paths are tried:
    // "walkers.avi" has to be picked up from the bus as it stands, "interview.mp4" from a change
    // that comes later.
    DirectorSourceNames names(state, {&buses.preview, &buses.program});
    buses.program = interview;
    // The program is emptied straight away, so the interview clip is on neither bus when its name
    // is asked for. The name has to be remembered from the moment it passed through.
    buses.program = production::ContentSource::none();

    const struct {
        QString sourceID;
        QString name;
    } cases[] = {
        {"camera-A1", "Test Camera"},
        {walkers.id(), "walkers.avi"},
        {interview.id(), "interview.mp4"}, // left the buses, still known
        {"camera-B2", "Camera"},
        {"media-C3-MediaPlayer(0x55d8)", "Clip"},
        {"virtual-D4", "Virtual Camera"},
        {"microphone", "Microphone"},
    };
    // For ids that match no camera or clip the start of the id decides: "camera-B2" reads Camera
    // and "virtual-D4" Virtual Camera, while the clip's id also carries a player's address that
    // must not show.
    for (const auto& c : cases)
        EXPECT_EQ(names.nameOf(c.sourceID), c.name) << c.sourceID.toStdString();
}

// One camera has a name far too long for the panel. The name must be cut where it is drawn, stay
// complete for assistive tools, and push nothing sideways in any of the three tabs visited.
TEST_F(AIEngineerPanelTest, SourcesReadByNameReasonsInWordsAndALongNameNeverWidensThePanel)
{
    const QString longName
        = QStringLiteral("Balcony camera above the stage, left of the organ loft, wide lens");
    viewModel.state.cameraConfigs = {CameraConfig {.name = "Test Camera", .sourceID = "camera-A1"},
        CameraConfig {.name = longName, .sourceID = "camera-B2"}};
    viewModel.state.currentProgramSource = QStringLiteral("camera-B2");
    viewModel.state.lastDecision = DirectorDecision {.toSourceID = "camera-B2",
        .reason = DirectorDecision::Reason::compositionSwitch,
        .fromSourceID = "camera-A1",
        .confidence = 0.8f};
    viewModel.state.recentDecisions = {*viewModel.state.lastDecision.get()};
    viewModel.state.shotScores
        = {director::ShotScore {.sourceID = "camera-B2"}, director::ShotScore {.sourceID = "camera-A1"}};
    viewModel.state.subjects = {panelSubject("camera-A1")};
    // The panel is given a narrow size and shown, because how much of a name fits is only known
    // once the labels are laid out.
    panel.resize(320, 600);
    panel.show();
    settle();

    const QWidget* overview = panel.tabContent();
    EXPECT_EQ(overview->findChildren<StatusCard*>().front()->value(), longName);
    // Reads the accessible names, which hold the whole text, where labelTexts would give the cut
    // one.
    const auto fullTexts = [&](const QWidget* root, const QString& objectName) {
        QStringList texts;
        for (const QLabel* label : root->findChildren<QLabel*>(objectName))
            texts << label->accessibleName();
        return texts;
    };
    EXPECT_EQ(fullTexts(overview, "fromSource"), QStringList({"Test Camera"}));
    EXPECT_EQ(fullTexts(overview, "toSource"), QStringList({longName}));
    EXPECT_EQ(fullTexts(overview, "scoreSource"), QStringList({longName, "Test Camera"}));
    EXPECT_EQ(fullTexts(overview, "recentDestination"), QStringList({longName}));
    EXPECT_EQ(labelTexts(overview, "decisionReason"), QStringList({"Better framing"}));
    const QLabel* chip = overview->findChild<QLabel*>("toSource");
    EXPECT_NE(chip->text(), longName) << "cut to its room";
    // The character is the ellipsis that marks a cut text, so this tells a shortened name from one
    // that is simply wrong.
    EXPECT_TRUE(chip->text().contains(QChar(0x2026)));
    const auto* area = panel.findChild<QScrollArea*>("aiEngineerTabArea");
    // A scroll bar's maximum of 0 means the content is no wider than the view, so the long name
    // has not widened the tab.
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << "no sideways scrolling";
    // Neither camera's name contains "camera-" with the hyphen, so finding it in a label can only
    // mean that a source id has slipped through.
    for (const QLabel* label : panel.findChildren<QLabel*>())
        EXPECT_FALSE(label->text().contains("camera-")) << label->text().toStdString();

    auto* subjects = showTab<SubjectsTab>(AIEngineerPanelTab::subjects);
    settle();
    ASSERT_EQ(subjects->cards().size(), 1);
    EXPECT_EQ(fullTexts(subjects, "subjectSource"), QStringList({"Source: Test Camera"}));
    auto* cameras = showTab<CamerasTab>(AIEngineerPanelTab::cameras);
    settle();
    EXPECT_EQ(fullTexts(cameras, "cameraName"), QStringList({"Test Camera", longName}));
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
}

// At each width the switches, the tab buttons and the visible labels outside the tab content must
// have the size they ask for, lie inside the panel and not cover one another. The tab content is
// left out because it scrolls.
TEST_F(AIEngineerPanelTest, FromItsNarrowestOnTheHeaderAndTheTabButtonsAreWhole)
{
    panel.show();
    for (const int width : {AIEngineerPanel::minimumPanelWidth, 420, 640}) {
        SCOPED_TRACE(width);
        panel.resize(width, 600);
        settle();
        // A layout that needs more room would hold the panel wider than asked. Without this check
        // the narrow case would then quietly test a wider panel.
        ASSERT_EQ(panel.width(), width);
        QList<QWidget*> whole {panel.runSwitch(), panel.overlaySwitch()};
        for (AIEngineerPanelTab tab : allAIEngineerPanelTabs)
            whole.append(panel.tabButton(tab));
        for (QLabel* label : panel.findChildren<QLabel*>()) {
            if (!panel.tabContent()->isAncestorOf(label) && label->isVisible())
                whole.append(label);
        }
        // Guards the loops below: had the label lookup found nothing, they would check too few
        // widgets and still pass.
        ASSERT_GE(whole.size(), 7);
        // The widgets have different parents, so their positions are brought into the panel's own
        // coordinates before they are compared.
        const auto placed = [&](const QWidget* widget) {
            return QRect(widget->mapTo(&panel, QPoint(0, 0)), widget->size());
        };
        for (const QWidget* widget : whole) {
            SCOPED_TRACE(widget->objectName().toStdString() + " " + widget->accessibleName().toStdString());
            EXPECT_GE(widget->width(), widget->sizeHint().width());
            EXPECT_GE(widget->height(), widget->sizeHint().height());
            EXPECT_TRUE(panel.rect().contains(placed(widget)));
        }
        // None of them over another.
        for (qsizetype first = 0; first < whole.size(); ++first)
            for (qsizetype second = first + 1; second < whole.size(); ++second)
                EXPECT_FALSE(placed(whole[first]).intersects(placed(whole[second])))
                    << whole[first]->objectName().toStdString() << " / "
                    << whole[second]->objectName().toStdString();
    }
}

// Follows the whole round trip of the camera cards: the state fills them, their buttons ask the
// director, and its answer comes back through the state to change the same buttons. The camera at
// the other end is simulated but reached over a real port.
TEST_F(AIEngineerPanelTest, CamerasFollowTheStateAndTheirButtonsDriveTheDirector)
{
    test::ViscaCameraSimulator head {clock};
    // A running director reports the switches it is asked for; the switcher here takes each.
    const auto switcher = notifications.addObserver(platform::NotificationNames::aiEngineerSwitchRequest,
        [this](const platform::Notification& notification) {
            // Puts the chosen source on program, as a switcher would. Without this answer a
            // request from the Select button would never show as live, and the wait for it below
            // would run out.
            viewModel.setCurrentProgram(notification.userInfo.value(DirectorDecision::userInfoKey)
                                            .value<DirectorDecision>()
                                            .toSourceID);
        });
    QCoro::waitFor(viewModel.start());
    auto* cameras = showTab<CamerasTab>(AIEngineerPanelTab::cameras);
    ASSERT_TRUE(cameras);
    EXPECT_TRUE(cameras->findChild<QLabel*>("noCameras")->isVisibleTo(cameras));

    QCoro::waitFor(viewModel.addCamera({.name = "Wide", .sourceID = "wide"}));
    QCoro::waitFor(viewModel.addCamera({.name = "Head",
        .sourceID = "head",
        .isPTZ = true,
        .ptzAddress = "127.0.0.1",
        .ptzPort = head.udpPort()}));
    // Set by hand, since no switch has been asked for yet. It makes Wide the live camera, which is
    // why its own Select button is disabled while the other's is not.
    viewModel.state.currentProgramSource = QStringLiteral("wide");
    const director::Subject first = panelSubject("head");
    director::Subject second = panelSubject("head");
    viewModel.state.subjects = {first, second};
    // Both subjects are on the head's camera and the second is made primary, so there is somebody
    // for the head to follow when its button is clicked.
    viewModel.state.primarySubjectID = second.id;
    settle();
    ASSERT_EQ(cameras->cards().size(), 2);
    EXPECT_FALSE(cameras->findChild<QLabel*>("noCameras")->isVisibleTo(cameras));
    CameraConfigCard* wide = cameras->cards()[0];
    CameraConfigCard* ptz = cameras->cards()[1];
    EXPECT_TRUE(wide->findChild<QLabel*>("liveBadge")->isVisibleTo(wide));
    EXPECT_FALSE(wide->selectButton()->isEnabled());
    EXPECT_FALSE(wide->followButton()->isVisibleTo(wide));
    EXPECT_TRUE(ptz->selectButton()->isEnabled());
    // The link comes up through a real exchange with the simulator, so it takes real time that the
    // manual clock does not govern. The state learns of it first; the card needs the settle that
    // follows.
    ASSERT_TRUE(test::spinUntil([&] { return viewModel.state.ptzConnected->value("head"); }, 10s));
    settle();
    EXPECT_EQ(ptz->findChild<QLabel*>("ptzLink")->text(), "Connected");
    EXPECT_EQ(ptz->findChild<QLabel*>("ptzPosition")->text(), "P: 0.0 T: 0.0 Z: 0.0");

    ptz->followButton()->click();
    // The button's text changes when the director reports the follow, not at the click, so the
    // text is what shows that the request went through.
    ASSERT_TRUE(test::spinUntil([&] { return ptz->followButton()->text() == "Stop Follow"; }, 10s));
    EXPECT_TRUE(ptz->findChild<QLabel*>("ptzFollowing")->isVisibleTo(ptz));
    ptz->followButton()->click();
    ASSERT_TRUE(test::spinUntil([&] { return ptz->followButton()->text() == "Follow"; }, 10s));

    ptz->homeButton()->click();
    ptz->selectButton()->click();
    // The click becomes a switch request, the observer above takes it, and the program source
    // becomes "head". Only then is the button disabled, so this one wait covers the whole path.
    ASSERT_TRUE(test::spinUntil([&] { return ptz->selectButton()->isEnabled() == false; }, 10s));
    EXPECT_EQ(viewModel.state.lastDecision.get()->reason, DirectorDecision::Reason::manualOverride);
    EXPECT_TRUE(wide->selectButton()->isEnabled());

    // The camera stays in place but stops answering. The manual clock has to move by one poll
    // interval for the director to ask again, and the unanswered inquiry then takes real time to
    // give up.
    head.setSilent(true);
    clock.advance(director::DirectorViewModel::ptzPollInterval);
    ASSERT_TRUE(
        test::spinUntil([&] { return ptz->findChild<QLabel*>("ptzLink")->text() == "Not answering"; }, 10s));
}

// A PTZ camera's card through what its link goes through: the camera away and back on its port, moved
// by hand meanwhile, the director off and on, and sent home. Each step shows within one poll.
TEST_F(AIEngineerPanelTest, APTZCardReadsWhatItsLinkHasBeenThrough)
{
    using Head = test::ViscaCameraSimulator::HeadPosition;
    auto head = std::make_unique<test::ViscaCameraSimulator>(clock);
    // The pan of 1224 is what the card shows as P: 0.5. In the table below a tilt of 600 and a
    // zoom of 8192 likewise read as 0.5 each, and the sign of the pan is kept.
    head->placeHead({1224, 0, 0});
    // Kept apart from the simulator, which is destroyed and built again while the card's camera
    // goes on using this port.
    const quint16 port = head->udpPort();
    QCoro::waitFor(viewModel.start());
    auto* cameras = showTab<CamerasTab>(AIEngineerPanelTab::cameras);
    ASSERT_TRUE(cameras);
    QCoro::waitFor(viewModel.addCamera(
        {.name = "Head", .sourceID = "head", .isPTZ = true, .ptzAddress = "127.0.0.1", .ptzPort = port}));
    settle();
    ASSERT_EQ(cameras->cards().size(), 1);
    const CameraConfigCard* card = cameras->cards()[0];
    // Link and position are read together as one line, looked up afresh at each call, so a step
    // can wait until both are right at once.
    const auto shown = [card] {
        return card->findChild<QLabel*>("ptzLink")->text() + " · "
            + card->findChild<QLabel*>("ptzPosition")->text();
    };

    enum class Event { added, away, back, directorOff, directorOn, home };
    // The rows are one continuous story and cannot be reordered. The last known position stays on
    // the card while the camera is away or unchecked: coming back at tilt 600 with the director
    // off still shows the old P: -0.5, and T: 0.5 appears only once the director is on.
    const struct {
        Event event;
        const char* card;
        // Where the camera comes back pointing.
        Head backAt {};
    } history[] = {
        {Event::added, "Connected · P: 0.5 T: 0.0 Z: 0.0"},
        {Event::away, "Not answering · P: 0.5 T: 0.0 Z: 0.0"},
        {Event::back, "Connected · P: -0.5 T: 0.0 Z: 0.5", {-1224, 0, 8192}},
        {Event::directorOff, "Not checked · P: -0.5 T: 0.0 Z: 0.5"},
        {Event::directorOn, "Connected · P: -0.5 T: 0.0 Z: 0.5"},
        {Event::away, "Not answering · P: -0.5 T: 0.0 Z: 0.5"},
        {Event::directorOff, "Not checked · P: -0.5 T: 0.0 Z: 0.5"},
        {Event::back, "Not checked · P: -0.5 T: 0.0 Z: 0.5", {0, 600, 0}},
        {Event::directorOn, "Connected · P: 0.0 T: 0.5 Z: 0.0"},
        {Event::home, "Connected · P: 0.0 T: 0.0 Z: 0.0"},
    };
    for (const auto& step : history) {
        switch (step.event) {
        case Event::added:
            break;
        case Event::away:
            head.reset();
            break;
        case Event::back:
            head = std::make_unique<test::ViscaCameraSimulator>(clock, port);
            // The director knows only the old port. If the new simulator had not got it, the steps
            // that follow would fail for a reason unrelated to the card.
            ASSERT_EQ(head->udpPort(), port);
            head->placeHead(step.backAt);
            break;
        case Event::directorOff:
            QCoro::waitFor(viewModel.stop());
            break;
        case Event::directorOn:
            QCoro::waitFor(viewModel.start());
            break;
        case Event::home:
            card->homeButton()->click();
            // Time for the head's travel, within which the next poll falls.
            ASSERT_TRUE(test::spinUntil([&] { return head->isMoving(); }, 10s));
            clock.advance(5s);
            break;
        }
        // A silent camera's inquiry runs out in real time.
        if (shown() != step.card) {
            clock.advance(director::DirectorViewModel::ptzPollInterval);
            // The result is not checked here: if the wait runs out, the comparison below fails and
            // prints both lines.
            test::spinUntil([&] { return shown() == step.card; }, 10s);
        }
        // The distance of the row from the start of the table is its index, so the message names
        // the step that failed.
        EXPECT_EQ(shown().toStdString(), step.card) << "after step " << (&step - history);
    }
}

TEST_F(AIEngineerPanelTest, SubjectsAreListedAndThePrimaryIsChosenByHand)
{
    auto* subjects = showTab<SubjectsTab>(AIEngineerPanelTab::subjects);
    ASSERT_TRUE(subjects);
    EXPECT_TRUE(subjects->emptyMessage()->isVisibleTo(subjects));
    EXPECT_FALSE(subjects->autoSelectButton()->isEnabled());

    // This subject claims to be primary while the state names no primary at all, which sets the
    // two sources of that fact against each other.
    director::Subject flagged = panelSubject("cam1");
    flagged.isPrimary = true;
    viewModel.state.subjects = {panelSubject("cam1"), flagged};
    settle();
    ASSERT_EQ(subjects->cards().size(), 2);
    EXPECT_FALSE(subjects->emptyMessage()->isVisibleTo(subjects));
    EXPECT_TRUE(subjects->autoSelectButton()->isEnabled());
    for (const SubjectCard* card : subjects->cards()) {
        EXPECT_FALSE(card->isPrimary()) << "the subject's own flag does not decide";
        EXPECT_EQ(card->findChild<QLabel*>("subjectConfidence")->text(), "Confidence: 87%");
    }
    subjects->cards()[1]->setPrimaryButton()->click();
    // The cards are fetched again at every try, so the wait does not hang on to a card from before
    // the refresh.
    ASSERT_TRUE(test::spinUntil([&] { return subjects->cards()[1]->isPrimary(); }, 10s));
    EXPECT_EQ(viewModel.state.primarySubjectID.get(), flagged.id);
    EXPECT_FALSE(subjects->cards()[1]->setPrimaryButton()->isVisibleTo(subjects->cards()[1]));
    EXPECT_FALSE(subjects->cards()[0]->isPrimary());
}

// Eight to ten subjects in a panel as narrow as its minimum (a side column's width) and in the full
// panel: the rows scroll, each card keeps the height its texts need and every text stands whole.
TEST_F(AIEngineerPanelTest, ManySubjectsScrollWithEveryCardWhole)
{
    // Found once and used for all rounds, because the scroll area belongs to the panel around the
    // tab.
    const auto* area = panel.findChild<QScrollArea*>("aiEngineerTabArea");
    auto* subjects = showTab<SubjectsTab>(AIEngineerPanelTab::subjects);
    // One panel goes through all three rounds, so besides each size this tries two more subjects
    // at the same width and then a widening from 300 to 600.
    for (auto [count, size] :
        {std::pair {8, QSize(300, 500)}, std::pair {10, QSize(300, 500)}, std::pair {10, QSize(600, 500)}}) {
        QList<director::Subject> many;
        for (int index = 0; index < count; ++index)
            many.append(
                panelSubject(index % 2 ? QStringLiteral("Plaza West") : QStringLiteral("Plaza East")));
        viewModel.state.subjects = many;
        // Making one subject primary puts both looks of a card, primary and not, into every round.
        viewModel.state.primarySubjectID = many[1].id;
        panel.resize(size);
        panel.show();
        settle();
        const std::string where = std::to_string(count) + " subjects at " + std::to_string(size.width());
        ASSERT_EQ(subjects->cards().size(), count) << where;
        EXPECT_GT(area->verticalScrollBar()->maximum(), 0) << where << ": the rows scroll";
        EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << where;
        for (const SubjectCard* card : subjects->cards()) {
            EXPECT_GE(card->height(), card->sizeHint().height()) << where << ": a squeezed card";
            for (const QLabel* label : card->findChildren<QLabel*>()) {
                // A hidden label is given no room by the layout, so its size would say nothing.
                if (!label->isVisibleTo(card))
                    continue;
                EXPECT_GE(label->width(), label->sizeHint().width())
                    << where << ": " << label->text().toStdString();
                EXPECT_GE(label->height(), label->sizeHint().height())
                    << where << ": " << label->text().toStdString();
                // A shortened text can fit its label and pass both size checks, so the ellipsis is
                // looked for separately.
                EXPECT_FALSE(label->text().contains(QChar(0x2026)))
                    << where << ": " << label->text().toStdString();
            }
        }
    }
}

TEST_F(AIEngineerPanelTest, TheSubjectsTabAndTheOverlayShowTheSameSubjects)
{
    QWidget monitor;
    // The overlay is declared after its parent and so is destroyed first. The other way round the
    // parent would delete a child that lives on the stack.
    DirectorMonitorOverlay overlay(&monitor, [] { return QRect(0, 0, 200, 100); });
    overlay.setState(&viewModel.state);
    overlay.setSourceID(QStringLiteral("camera-A1"));
    auto* subjects = showTab<SubjectsTab>(AIEngineerPanelTab::subjects);
    ASSERT_TRUE(subjects);
    // Paints the overlay into an image and looks for an unbroken run of green. The test subject's
    // box is 0.2 by 0.4 of a 200 by 100 picture, 40 pixels on each side, so a run above 5 tells it
    // from a stray pixel.
    const auto boxDrawn = [&] {
        const QImage drawn = test::paintedCanvas({200, 100}, [&](QPainter& painter) {
            overlay.paintContent(painter, {200, 100});
        });
        return test::longestRun(drawn, TahoeDesign::SystemColors::green) > 5;
    };
    EXPECT_TRUE(subjects->emptyMessage()->isVisibleTo(subjects));
    EXPECT_FALSE(boxDrawn());

    // One subject on the overlay's camera and one on another: the tab lists both, and the overlay
    // has at least its own to box.
    viewModel.state.subjects = {panelSubject("camera-A1"), panelSubject("camera-B2")};
    settle();
    EXPECT_EQ(subjects->cards().size(), 2);
    EXPECT_FALSE(subjects->emptyMessage()->isVisibleTo(subjects));
    EXPECT_TRUE(boxDrawn()) << "the program camera's subject is boxed";

    // Emptying the one list has to clear both views, with no box left over from the painting
    // before.
    viewModel.state.subjects = QList<director::Subject>();
    settle();
    EXPECT_TRUE(subjects->emptyMessage()->isVisibleTo(subjects));
    EXPECT_FALSE(boxDrawn());
}

// A detector that sees one person while `seen` says so, as one that misses frames now and then.
class MissingDetector final : public platform::PeopleAndFacesDetector {
public:
    // Keeps a reference to the caller's flag, not a copy, so the flag must outlive the detector
    // and flipping it changes what the next frame finds.
    explicit MissingDetector(const bool& seen)
        : seen_(seen)
    {
    }
    // The picture is not looked at, so any frame will do. A hit is one person at 0.9 confidence in
    // a fixed place, with no faces, which lets the director take each hit for the same person.
    platform::PeopleAndFacesFound detect(const platform::PixelBuffer&, const QString&) override
    {
        if (!seen_)
            return {};
        return {{platform::VisionDetection {QRectF(0.4, 0.2, 0.2, 0.6), 0.9f}}, {}};
    }

private:
    const bool& seen_;
};

// "Tracked Subjects" and the Subjects tab read the one list the director publishes: over a miss
// shorter than the registry's hold both keep the person, and once the person is gone both say so.
TEST(AIEngineerSubjectsTest, TheCountAndTheSubjectsTabAgreeAndHoldOverAShortMiss)
{
    platform::ManualClock clock;
    platform::NotificationCenter notifications;
    // Declared ahead of the view model, whose detector reads it by reference until the view model
    // is gone.
    bool seen = true;
    director::DirectorViewModel viewModel {
        {clock, clock, notifications, std::make_unique<MissingDetector>(seen)}};
    DirectorSourceNames names(viewModel.state, {});
    // The two tabs are built without a panel, so this test refreshes both itself and at the same
    // moment, and can compare them after every single frame.
    OverviewTab overview(viewModel.state, names);
    SubjectsTab subjects(viewModel, names);
    QCoro::waitFor(viewModel.start());
    QCoro::waitFor(viewModel.addCamera({.name = "Desk", .sourceID = "desk"}));
    const auto frame = platform::PixelBuffer::make(platform::PixelBufferFormat::bgra8, 64, 64).value();
    // The second status card is the count of tracked subjects; the first is the program source.
    const auto tracked = [&] { return overview.findChildren<StatusCard*>().at(1)->value(); };
    // One frame a tenth of a second, each analysed, then the refresh that follows it.
    const auto play = [&](std::chrono::milliseconds span, const std::function<void()>& check) {
        // A span of 1 s plays ten frames. The check runs after each one, so a disagreement lasting
        // a single frame is caught as well.
        for (auto played = 0ms; played < span; played += 100ms) {
            // The count is taken before publishing. Waiting for it to grow shows that this very
            // frame was analysed, since a published frame may still be waiting its turn when the
            // call returns.
            const std::uint64_t before = QCoro::waitFor(viewModel.trackerMetrics()).totalFramesProcessed;
            QCoro::waitFor(viewModel.publishFrame("desk", frame, {}, 0));
            ASSERT_TRUE(test::spinUntil(
                [&] { return QCoro::waitFor(viewModel.trackerMetrics()).totalFramesProcessed > before; }));
            clock.advance(100ms);
            test::spinFor(5ms);
            overview.refresh();
            subjects.refresh();
            check();
        }
    };
    const auto agree = [&](const char* when) {
        EXPECT_EQ(tracked(), QString::number(subjects.cards().size())) << when;
        EXPECT_EQ(subjects.emptyMessage()->isVisibleTo(&subjects), subjects.cards().isEmpty()) << when;
    };
    play(1s, [&] { agree("seen"); });
    EXPECT_EQ(tracked(), "1");

    seen = false;
    // Fifteen frames in a row without a detection, still shorter than the time a lost person is
    // held, so the count may not leave 1 even once.
    play(1500ms, [&] {
        agree("missed");
        EXPECT_EQ(tracked(), "1") << "a short miss keeps the person";
        EXPECT_FALSE(subjects.emptyMessage()->isVisibleTo(&subjects)) << "no flicker to no one";
    });
    seen = true;
    play(500ms, [&] { agree("seen again"); });
    EXPECT_EQ(tracked(), "1") << "the same person, not a second one";

    seen = false;
    // Three seconds is longer than the hold. On the way the person is dropped, and the count and
    // the tab must change on the same refresh.
    play(3s, [&] { agree("gone"); });
    EXPECT_EQ(tracked(), "0");
    EXPECT_TRUE(subjects.emptyMessage()->isVisibleTo(&subjects));
    // Stops the director while the tabs, the flag and the clock it was working with still exist.
    QCoro::waitFor(viewModel.stop());
}

// Moves the sliders as a user would and reads the settings straight from the state. It ends with a
// change the director turns down, after which the slider must go back to the value in force.
TEST_F(AIEngineerPanelTest, SettingsWriteThroughAndARefusedChangeShowsTheSettingsInForce)
{
    auto* settings = showTab<SettingsTab>(AIEngineerPanelTab::settings);
    ASSERT_TRUE(settings);
    struct Readout {
        const char* title;
        const char* text;
    };
    for (const Readout& readout :
        {Readout {"Min Switch Interval", "3.0s"}, Readout {"Max Switch Interval", "30.0s"},
            Readout {"Audio Switch Delay", "0.5s"}, Readout {"Confidence Threshold", "0.6"},
            Readout {"Subject", "0.3"}, Readout {"Composition", "0.2"}, Readout {"Variety", "0.1"}})
        EXPECT_EQ(settings->slider(readout.title)->readout(), readout.text) << readout.title;

    // Read back without any wait, so the slider must write to the state at once. The value 0.75 is
    // exact as a float, which makes the plain comparison reliable.
    settings->slider("Confidence Threshold")->slider()->moveTo(0.75);
    EXPECT_EQ(viewModel.state.settings->confidenceThreshold, 0.75f);
    settings->slider("Confidence Threshold")->slider()->moveTo(0.1);
    EXPECT_EQ(viewModel.state.settings->confidenceThreshold, 0.3f) << "held to the slider's range";
    settings->toggle("Ken Burns (Still)")->click();
    EXPECT_TRUE(viewModel.state.settings->kenBurnsEnabled);
    settings->slider("Subject")->slider()->moveTo(1);
    // The subject weight alone becomes 1.0. The other weights are not scaled down to make room, so
    // their sum may exceed 1.
    EXPECT_EQ(viewModel.state.settings->scoreWeights.subject, 1.0f)
        << "weights are not normalised by the tab";

    // The intervals meet at 10 s; a maximum not above the minimum is refused by the director.
    settings->slider("Min Switch Interval")->slider()->moveTo(10);
    // The order matters: a minimum of 10 against a maximum of 30 is accepted first, so that a
    // maximum of 10 is then not above the minimum and is refused. Only the maximum goes back.
    settings->slider("Max Switch Interval")->slider()->moveTo(10);
    ASSERT_TRUE(test::spinUntil([&] { return viewModel.state.settings->maxSwitchInterval == 30.0; }, 10s));
    settle();
    EXPECT_EQ(settings->slider("Max Switch Interval")->readout(), "30.0s");
    EXPECT_EQ(settings->slider("Min Switch Interval")->readout(), "10.0s");
}

// The run switch needs waits, because the director starts and stops in its own time. The overlay
// switch and its toggle must agree at once, whichever of the two is changed.
TEST_F(AIEngineerPanelTest, TheSwitchStartsAndStopsTheDirectorAndTheOverlaySwitchFollowsItsToggle)
{
    panel.runSwitch()->click();
    ASSERT_TRUE(test::spinUntil([&] { return panel.statusText() == "Active"; }, 10s));
    EXPECT_TRUE(panel.runSwitch()->isChecked());
    panel.runSwitch()->click();
    ASSERT_TRUE(test::spinUntil([&] { return panel.statusText() == "Inactive"; }, 10s));
    EXPECT_FALSE(viewModel.state.isEnabled);

    panel.overlaySwitch()->click();
    EXPECT_TRUE(overlays->isOn);
    // Changed behind the panel's back, as another holder of the shared toggle could do; the check
    // box has to follow without a click.
    overlays->isOn = false;
    EXPECT_FALSE(panel.overlaySwitch()->isChecked());
}

} // namespace
} // namespace tessaroy::views
