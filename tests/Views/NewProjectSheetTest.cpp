/*
 * Drives the new project sheet as a user would, through clicks and typed text on widgets found by
 * their object names. The hub has to exist first and opens the sheet, which disappears again after
 * cancelling or after a project is made. Opening, creating and closing finish in the event loop,
 * so the tests poll for them, then compare the sheet with the coordinator, the stored project list
 * and the files on disk. The template gallery is also tested by itself, without a hub.
 */
#include "HubFixture.h"

#include "Views/NewProject/NewProjectSheet.h"
#include "Views/NewProject/TemplateCard.h"
#include "Views/NewProject/TemplatesSection.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tessaroy;
using test::spinUntil;

namespace {

// The helpers look their widgets up at each call, since a reopened sheet need not be the same
// object. All but openSheet() and sheet() use the sheet without a null check and so need it open.
class NewProjectSheetTest : public test::HubFixture {
protected:
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. If the sheet
    // never appears, the failure is recorded and the result may be null.
    views::NewProjectSheet* openSheet()
    {
        makeHub();
        QTest::mouseClick(hub->findChild<QPushButton*>(QStringLiteral("newProjectButton")), Qt::LeftButton);
        EXPECT_TRUE(spinUntil([&] { return sheet() && sheet()->isVisible(); }));
        return sheet();
    }

    // Null before the sheet is opened and after it has gone, which lets the tests wait for the end
    // of the sheet with !sheet().
    views::NewProjectSheet* sheet() const
    {
        return hub->findChild<views::NewProjectSheet*>(QStringLiteral("newProjectSheet"));
    }

    QPushButton* createButton() const
    {
        return sheet()->findChild<QPushButton*>(QStringLiteral("createProjectButton"));
    }
    QLabel* errorLine() const { return sheet()->findChild<QLabel*>(QStringLiteral("newProjectError")); }

    void chooseFolder(const QString& folder)
    {
        QTest::mouseClick(
            sheet()->findChild<QPushButton*>(QStringLiteral("browseLocationButton")), Qt::LeftButton);
        QFileDialog* panel = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            panel = sheet()->findChild<QFileDialog*>(QStringLiteral("chooseProjectLocationDialog"));
            return panel && panel->isVisible();
        }));
        EXPECT_EQ(panel->windowTitle(), "Choose Project Location");
        // The folder is made before it is selected, so the dialog has an existing directory to
        // accept. A test that needs a missing folder has to remove it afterwards.
        QDir().mkpath(folder);
        panel->setDirectory(folder);
        panel->selectFile(folder);
        // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(panel)->accept();
    }

    void typeTitle(const QString& title)
    {
        // The keys add to the text already in the field and do not replace it.
        QTest::keyClicks(sheet()->findChild<QLineEdit*>(QStringLiteral("projectTitleField")), title);
    }
};

TEST_F(NewProjectSheetTest, CreateNeedsATitleAndIsDisabledWhileCreating)
{
    openSheet();
    // Only the last part of the path is shown, as the label reading "Projects" further down also
    // bears out.
    EXPECT_EQ(sheet()->findChild<QLabel*>(QStringLiteral("saveLocationLabel"))->text(), "Tessaroy Projects");
    EXPECT_FALSE(createButton()->isEnabled());
    // Return must not get round the disabled button: with no title the sheet stays open.
    QTest::keyClick(sheet(), Qt::Key_Return);
    EXPECT_TRUE(sheet()->isVisible());
    typeTitle(QStringLiteral("S"));
    EXPECT_TRUE(createButton()->isEnabled());
    QTest::keyClick(sheet()->findChild<QLineEdit*>(QStringLiteral("projectTitleField")), Qt::Key_Backspace);
    EXPECT_FALSE(createButton()->isEnabled());
    // Three spaces count as a title here: the button asks only that the field is not empty.
    typeTitle(QStringLiteral("   "));
    EXPECT_TRUE(createButton()->isEnabled());
    EXPECT_FALSE(errorLine()->isVisible());

    chooseFolder(folder());
    EXPECT_EQ(sheet()->findChild<QLabel*>(QStringLiteral("saveLocationLabel"))->text(), "Projects");
    QTest::mouseClick(createButton(), Qt::LeftButton);
    // No event is processed between the click and this check, so the button must be disabled
    // within the click itself. That keeps a second press from starting another project.
    EXPECT_FALSE(createButton()->isEnabled());
    ASSERT_TRUE(spinUntil([&] { return coordinator.hasOpenProject(); }));
}

TEST_F(NewProjectSheetTest, CreatesThroughTheSessionAndRecordsTheProject)
{
    openSheet();
    typeTitle(QStringLiteral("Morning Show"));
    auto* policy = sheet()->findChild<QComboBox*>(QStringLiteral("mediaPolicyPicker"));
    EXPECT_EQ(policy->currentText(), "Copy into Project");
    policy->setCurrentIndex(1);
    // Changing the index in code does not emit activated(), which Qt keeps for a choice made by
    // the user, so the test emits it.
    Q_EMIT policy->activated(1);
    // A folder that is gone again by the time of the press is made anew, its name as typed.
    const QString nested = folder() + QStringLiteral("/Shows/Matinées à 9 h");
    chooseFolder(nested);
    // Removes the folder that chooseFolder() has just made, together with its parent, so creating
    // the project has to make both levels again.
    ASSERT_TRUE(QDir(folder() + QStringLiteral("/Shows")).removeRecursively());
    auto* podcast = sheet()->findChild<views::TemplateCard*>(QStringLiteral("templateCard_podcast"));
    auto* blank = sheet()->findChild<views::TemplateCard*>(QStringLiteral("templateCard_blank"));
    EXPECT_TRUE(blank->isSelected());
    QTest::mouseClick(podcast, Qt::LeftButton);
    EXPECT_TRUE(podcast->isSelected());
    EXPECT_FALSE(blank->isSelected());

    QTest::mouseClick(createButton(), Qt::LeftButton);
    // Waits for both the open project and the end of the sheet, because the checks below read what
    // each of them leaves behind.
    ASSERT_TRUE(spinUntil([&] { return coordinator.hasOpenProject() && !sheet(); }));
    const auto document = coordinator.currentProjectState.get();
    EXPECT_EQ(document->manifest->title, "Morning Show");
    EXPECT_EQ(document->manifest->mediaPolicy, project::ProjectManifest::MediaPolicy::link);
    // The bundle is named after the title and lies directly in the chosen folder.
    const QString bundle = nested + QStringLiteral("/Morning Show.tsproj");
    EXPECT_TRUE(QFileInfo::exists(bundle + QStringLiteral("/manifest.json")));
    ASSERT_EQ(storedList().size(), 1);
    EXPECT_EQ(storedList().front().projectURL.toLocalFile(), bundle);
    EXPECT_EQ(storedList().front().projectId, document->manifest->projectId);
    EXPECT_FALSE(hub->model().showingNewProjectSheet);
}

TEST_F(NewProjectSheetTest, AFailureStaysOpenWithItsTextInRed)
{
    // Puts a project of the same title in the folder chosen below, so both would need the name
    // Show.tsproj.
    addProject(QStringLiteral("Show"), QDateTime::currentDateTimeUtc());
    openSheet();
    typeTitle(QStringLiteral("Show"));
    chooseFolder(folder());
    QTest::mouseClick(createButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return errorLine()->isVisible(); }));
    EXPECT_EQ(errorLine()->text(), "A project already exists at Show.tsproj");
    EXPECT_EQ(errorLine()->palette().color(QPalette::WindowText), QColor(255, 59, 48));
    // After a failure the button works again and the title is kept, so the user can change one
    // thing and retry.
    EXPECT_TRUE(createButton()->isEnabled());
    EXPECT_EQ(sheet()->findChild<QLineEdit*>(QStringLiteral("projectTitleField"))->text(), "Show");
    EXPECT_FALSE(coordinator.hasOpenProject());

    // A folder that cannot be made: the system's reason, and no project.
    const QString file = workspace.filePath(QStringLiteral("plain-file"));
    // The temporary QFile closes at the end of the statement and leaves an empty plain file, below
    // which no folder can be made.
    QFile(file).open(QIODevice::WriteOnly);
    // Set on the model directly, since chooseFolder() would go through the dialog with a folder
    // that cannot exist.
    sheet()->model().selectedDirectory = file + QStringLiteral("/inside");
    QTest::mouseClick(createButton(), Qt::LeftButton);
    // The error line is still visible from the first failure, so the wait has to be for the new
    // text and not for visibility.
    EXPECT_TRUE(spinUntil([&] { return errorLine()->text().contains("Not a directory"); }))
        << errorLine()->text().toStdString();
    EXPECT_FALSE(coordinator.hasOpenProject());
}

TEST_F(NewProjectSheetTest, UseTemplateOpensTheSheetWithThatTemplateAndItsName)
{
    makeHub();
    auto* gallery = hub->findChild<views::TemplatesSection*>(QStringLiteral("templatesSection"));
    // The button is searched for inside the podcast card, because its object name does not say
    // which template it belongs to.
    gallery->findChild<QWidget*>(QStringLiteral("templatePreviewCard_podcast"))
        ->findChild<QPushButton*>(QStringLiteral("useTemplateButton"))
        ->click();
    ASSERT_TRUE(spinUntil([&] { return sheet() && sheet()->isVisible(); }));
    EXPECT_EQ(sheet()->findChild<QLineEdit*>(QStringLiteral("projectTitleField"))->text(), "Podcast");
    EXPECT_TRUE(
        sheet()->findChild<views::TemplateCard*>(QStringLiteral("templateCard_podcast"))->isSelected());
    // The template's name already fills the title, so the project could be created without typing.
    EXPECT_TRUE(createButton()->isEnabled());
    auto* policy = sheet()->findChild<QComboBox*>(QStringLiteral("mediaPolicyPicker"));
    policy->setCurrentIndex(1);
    Q_EMIT policy->activated(1);

    // Cancel keeps the hub's title and template; the policy starts afresh.
    QTest::mouseClick(
        sheet()->findChild<QPushButton*>(QStringLiteral("cancelNewProjectButton")), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !sheet(); }));
    EXPECT_FALSE(hub->model().showingNewProjectSheet);
    QTest::mouseClick(hub->findChild<QPushButton*>(QStringLiteral("newProjectButton")), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return sheet() && sheet()->isVisible(); }));
    EXPECT_EQ(sheet()->findChild<QLineEdit*>(QStringLiteral("projectTitleField"))->text(), "Podcast");
    EXPECT_TRUE(
        sheet()->findChild<views::TemplateCard*>(QStringLiteral("templateCard_podcast"))->isSelected());
    // The link policy was picked before cancelling, so a policy carried over would show here as
    // the second entry.
    EXPECT_EQ(sheet()->findChild<QComboBox*>(QStringLiteral("mediaPolicyPicker"))->currentText(),
        "Copy into Project");
}

// Every quick action acts: "Browse Templates" opens the sheet on its template gallery; media has
// nowhere to go before a project is open, so the hub offers no import.
TEST_F(NewProjectSheetTest, BrowseTemplatesOpensTheSheetsGallery)
{
    makeHub();
    EXPECT_EQ(hub->findChild<QPushButton*>(QStringLiteral("importMediaButton")), nullptr);
    QTest::mouseClick(hub->findChild<QPushButton*>(QStringLiteral("browseTemplatesButton")), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return sheet() && sheet()->isVisible(); }));
    // isVisible() is true only if every parent is shown as well, so this covers the gallery around
    // the card too.
    EXPECT_TRUE(
        sheet()->findChild<views::TemplateCard*>(QStringLiteral("templateCard_podcast"))->isVisible());
}

TEST(TemplatesSectionTest, ShowsEveryTemplateInColumnsOfTheWidth)
{
    views::TemplatesSection gallery([](project::ProjectTemplate) {});
    EXPECT_EQ(gallery.findChild<QLabel*>(QStringLiteral("templateCountBadge"))->text(), "9 templates");
    // Looks in the card first and then for the label within it, so the same label name can be
    // asked for in different cards.
    const auto text = [&](const char* card, const char* label) {
        return gallery.findChild<QWidget*>(QString::fromLatin1(card))
            ->findChild<QLabel*>(QString::fromLatin1(label))
            ->text();
    };
    EXPECT_EQ(text("templatePreviewCard_podcast", "templateResolution"), "1280×720");
    EXPECT_EQ(text("templatePreviewCard_gaming", "templateFrameRate"), "60 fps");
    EXPECT_EQ(text("templatePreviewCard_interview", "templateName"), "Interview Setup");
    // Each further column takes 216 more pixels: 2 * 216 - 16 = 416, 3 * 216 - 16 = 632 and 4 *
    // 216 - 16 = 848. At 415, one pixel short of two columns, there is still one.
    for (const auto& [widthPixels, columns] : {std::pair {415, 1}, {416, 2}, {632, 3}, {848, 4}}) {
        // A new gallery for each width, so no column count is left over from the width before.
        views::TemplatesSection sized([](project::ProjectTemplate) {});
        sized.resize(widthPixels, 2000);
        sized.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sized));
        // The inner grid is laid out on its own layout request.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_EQ(sized.columnCount(), columns) << widthPixels;
    }
}

} // namespace
