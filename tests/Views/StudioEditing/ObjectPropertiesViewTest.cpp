/*
 * Builds the inspector for one studio object and checks it from both sides: what is typed or
 * clicked must reach the object and its scene node, and what changes on the object must show in
 * the inspector. Widgets are found by object name or by a "symbolName" property, so those strings
 * are part of what the tests hold fixed. The fixture supplies a set piece and a transform
 * controller, and a view built without the controller has no transform parts. Later tests fill a
 * stage with walls, a light and a set piece to compare the kind rows, then measure symbols, fonts
 * and sizes, also in the outliner, a tool button and the camera demo.
 */
#include "Views/StudioEditing/ObjectPropertiesView.h"
#include "Views/StudioEditing/SceneOutliner.h"
#include "Views/StudioEditing/StudioToolButton.h"
#include "Views/StudioEditing/VirtualCameraDemoView.h"

#include "Studio/Transform/TransformController.h"
#include "Studio/VirtualStudioManager.h"

#include "UnnamedControls.h"

#include "Platform/Ui/FontRole.h"
#include "Views/Style/TahoeDesign.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numbers>

using namespace tessaroy;
using namespace tessaroy::views;
using studio::StudioObject;
using studio::StudioTool;
using studio::TransformController;

namespace {

// GoogleTest builds a new fixture for each test, so a test may change the object or leave a
// transform running without touching the next one. Views are created inside the tests, after these
// members, and are therefore destroyed before the object and controller they were given.
class ObjectPropertiesViewTest : public ::testing::Test {
protected:
    // The default locale belongs to the whole process. Without this reset, the German test would
    // leave decimal commas to later tests, which type and expect points.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // The starting position is relied on below: x shows as "1.50" in the C locale and "1,50" in
    // the German one, and a refused entry must leave all three components as they are here.
    std::shared_ptr<StudioObject> object = std::make_shared<StudioObject>(
        QStringLiteral("News Desk"), StudioTool::setPiece, osg::Vec3d(1.5, 0, -2));
    TransformController controller {[] { return false; }};

    // Replaces a field's content as a user would, with real key events, so the field's own key
    // handling takes part. The field needs no visible window for this.
    static void type(QLineEdit* edit, const QString& text)
    {
        // Key clicks insert at the cursor. With the old text selected, the first key replaces it;
        // otherwise "450" would be mixed into "0.00".
        edit->selectAll();
        QTest::keyClicks(edit, text);
        // Return is what commits the entry; the keys before it just edit the text.
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

// The inspector sits on the studio's dark side panel, under the panel's style sheet, while the
// desktop's palette may be light: its labels read there at 4.5:1 at least, and the role colours stay.
TEST_F(ObjectPropertiesViewTest, ItsLabelsReadOnTheStudiosDarkPanel)
{
    // The black window colour and the transparent scroll area imitate the surroundings the
    // inspector gets in the studio. A label that took its colour from a light palette would be
    // caught by the contrast check.
    QWidget screen;
    QPalette black = screen.palette();
    black.setColor(QPalette::Window, Qt::black);
    screen.setPalette(black);
    screen.setStyleSheet(QStringLiteral("QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* column = new QVBoxLayout(&screen);
    auto* view = new ObjectPropertiesView(object, &controller);
    column->addWidget(view);
    screen.show();
    const QColor panel = TahoeDesign::Colors::panelSurface;
    // Reads the colour by the label's own foreground role, since a label may use a role other than
    // WindowText.
    const auto shownColour = [](const QLabel* label) {
        label->ensurePolished(); // style sheets take effect on polish
        return label->palette().color(label->foregroundRole());
    };
    // These labels are recognised by their exact text and must have exactly this colour, so they
    // are left out of the contrast check. A change of wording would move a label into that check
    // instead.
    const std::map<QString, QColor> roleColours {{QStringLiteral("X"), TahoeDesign::SystemColors::red},
        {QStringLiteral("Y"), TahoeDesign::SystemColors::green},
        {QStringLiteral("Z"), TahoeDesign::SystemColors::blue},
        {QStringLiteral("Locked: unlock the object to change its transform."),
            TahoeDesign::SystemColors::orange}};
    QStringList checked;
    // findChildren also returns hidden labels, so text that is not on screen at the moment is
    // checked as well.
    for (const QLabel* label : view->findChildren<QLabel*>()) {
        // Labels without text carry symbols, whose colours are tested elsewhere. The mode text has
        // a role colour too, but its wording changes with the mode, so it is looked up by name at
        // the end.
        if (label->text().isEmpty() || label->objectName() == QStringLiteral("transformModeText"))
            continue;
        if (const auto role = roleColours.find(label->text()); role != roleColours.end()) {
            EXPECT_EQ(shownColour(label), role->second) << label->text().toStdString();
            continue;
        }
        EXPECT_GE(TahoeDesign::contrastRatio(shownColour(label), panel), 4.5) << label->text().toStdString();
        checked << label->text();
    }
    // The loop above would pass if it found no labels. Requiring these texts among the checked
    // ones proves that the main parts of the inspector were measured.
    for (const QString& wanted :
        {QStringLiteral("Set Piece"), QStringLiteral("Position"), QStringLiteral("Rotation"),
            QStringLiteral("Scale"), QStringLiteral("Transform"), QStringLiteral("Selected")})
        EXPECT_TRUE(checked.contains(wanted))
            << wanted.toStdString() << " in " << checked.join(u'|').toStdString();
    // The rest of this text comes from the object's random id, so just the start can be compared.
    EXPECT_TRUE(std::ranges::any_of(checked, [](const QString& text) { return text.startsWith(u"ID: "); }));
    EXPECT_EQ(shownColour(view->findChild<QLabel*>(QStringLiteral("transformModeText"))),
        TahoeDesign::SystemColors::blue);
}

// Follows typed values along the whole path: text in the field, value in the object, and finally
// the transform of its scene node. Degrees are typed and shown, while the object keeps radians.
TEST_F(ObjectPropertiesViewTest, FieldsWriteThroughToTheObjectAndItsNode)
{
    ObjectPropertiesView view(object, &controller);
    auto* rotationZ = view.findChild<QLineEdit*>("rotationz");
    // Stops here if the field is missing, as the next line dereferences it.
    ASSERT_NE(rotationZ, nullptr);
    EXPECT_EQ(rotationZ->accessibleName(), "Rotation Z");

    // One typed entry and its two results: the number kept in the object and the text the field
    // shows after Return. The component is an index into the vector, 0 for x, 1 for y and 2 for z.
    struct Entry {
        const char* field;
        const char* typed;
        int group; // 0 position, 1 rotation, 2 scale
        int component;
        double stored;
        const char* shown;
    };
    // Typed angles lose whole turns and keep their sign: 450 - 360 = 90 degrees is stored as pi/2,
    // -450 + 360 = -90 as -pi/2, and 360 becomes 0. Positions and scales are stored as typed. The
    // rows run on the same object, so their results add up for the node checks at the end.
    const Entry entries[] {
        {"rotationz", "450", 1, 2, std::numbers::pi / 2, "90.00"},
        {"rotationz", "-450", 1, 2, -std::numbers::pi / 2, "-90.00"},
        {"rotationx", "360", 1, 0, 0, "0.00"},
        {"positionx", "-2.5", 0, 0, -2.5, "-2.50"},
        {"scaley", "2", 2, 1, 2, "2.00"},
    };
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.typed);
        auto* edit = view.findChild<QLineEdit*>(entry.field);
        type(edit, QString::fromLatin1(entry.typed));
        const osg::Vec3d stored = entry.group == 0 ? object->position.get()
            : entry.group == 1                     ? object->rotation.get()
                                                   : object->scale.get();
        // Going from degrees to radians rounds, so the stored value is compared within a
        // tolerance, while the shown text has to match exactly.
        EXPECT_NEAR(stored[entry.component], entry.stored, 1e-9);
        EXPECT_EQ(edit->text(), entry.shown);
    }
    // Text set from outside, as assistive tools do, commits on Return too.
    auto* positionZ = view.findChild<QLineEdit*>("positionz");
    // setText sends no key events and does not mark the field as modified, so a commit that
    // depended on either would miss this value.
    positionZ->setText("7");
    QTest::keyClick(positionZ, Qt::Key_Return);
    EXPECT_EQ(object->position->z(), 7);
    // The node holds the sum of the entries: x from the "-2.5" row, z from the text just set, y
    // scale from the last row. Components that were not typed keep their first values, so
    // committing one field must not overwrite its neighbours.
    EXPECT_NEAR(object->node.eulerAngles().x(), 0, 1e-9);
    EXPECT_EQ(object->node.position(), osg::Vec3d(-2.5, 0, 7));
    EXPECT_EQ(object->node.scale(), osg::Vec3d(1, 2, 1));
}

// A refused entry must leave three things right: the field shows its former text again, the object
// is unchanged, and the reason is visible. One label serves all fields, so it must name the latest
// refusal.
TEST_F(ObjectPropertiesViewTest, RefusedEntriesKeepThePreviousValueAndSayWhy)
{
    ObjectPropertiesView view(object, &controller);
    auto* problem = view.findChild<QLabel*>("transformEntryProblem");
    // The rows cover both kinds of refusal, text that is no number and numbers out of range. "inf"
    // counts as no number and gets that reason, not the range message. For scale, 0 lies below the
    // lower limit of 0.01 and 250 above the upper limit of 100.
    const struct {
        const char* field;
        const char* typed;
        const char* reason;
    } refusals[] {
        {"positionx", "5000", "Position must be between -1000 and 1000."},
        {"positionx", "abc", "Enter a number."},
        {"positionx", "inf", "Enter a number."},
        {"scaley", "0", "Scale must be between 0.01 and 100."},
        {"scaley", "250", "Scale must be between 0.01 and 100."},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.typed);
        auto* edit = view.findChild<QLineEdit*>(refusal.field);
        // Taken from the field, not written out, so that the row holds for any starting value and
        // number format.
        const QString before = edit->text();
        type(edit, QString::fromLatin1(refusal.typed));
        EXPECT_EQ(edit->text(), before);
        EXPECT_EQ(problem->text(), refusal.reason);
        EXPECT_FALSE(problem->isHidden());
    }
    // The field could show the old text while the object had taken the new value, so the object is
    // checked too.
    EXPECT_EQ(object->position.get(), osg::Vec3d(1.5, 0, -2));
    EXPECT_EQ(object->scale.get(), osg::Vec3d(1, 1, 1));
}

TEST_F(ObjectPropertiesViewTest, FieldsFollowTheObjectInTheUsersLocale)
{
    // Set before the view is built, because a QLocale made without arguments takes the default
    // that is current at that moment.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ObjectPropertiesView view(object, &controller);
    auto* x = view.findChild<QLineEdit*>("positionx");
    EXPECT_EQ(x->text(), "1,50");
    // Assigned on the object after the view exists: the field has to update by itself, here with a
    // point between thousands and a comma before the decimals.
    object->position = osg::Vec3d(1234.5, 0, 0);
    EXPECT_EQ(x->text(), "1.234,50");
    // 7 radians are 7 × 180 / pi = 401.07 degrees. An angle set on the object is shown in full;
    // whole turns are dropped from typed angles, not from these.
    object->rotation = osg::Vec3d(7, 0, 0);
    EXPECT_EQ(view.findChild<QLineEdit*>("rotationx")->text(), "401,07");
    // The comma must be read as the decimal sign on the way in as well, giving -3.25.
    type(x, "-3,25");
    EXPECT_EQ(object->position->x(), -3.25);
}

TEST_F(ObjectPropertiesViewTest, LockedObjectsShowWhyTheirTransformStays)
{
    // Locked before the view is built, so this half checks the initial state; unlocking below
    // checks that an open view follows the change.
    object->isLocked = true;
    ObjectPropertiesView view(object, &controller);
    auto* x = view.findChild<QLineEdit*>("positionx");
    EXPECT_TRUE(x->isReadOnly());
    // The view is not shown in this test, so isVisible would be false for all its children.
    // isHidden tells whether the note itself was hidden.
    EXPECT_FALSE(view.findChild<QLabel*>("transformLockedNote")->isHidden());
    object->isLocked = false;
    EXPECT_FALSE(x->isReadOnly());
    EXPECT_TRUE(view.findChild<QLabel*>("transformLockedNote")->isHidden());
}

TEST_F(ObjectPropertiesViewTest, RenamingTrimsCommitsOnReturnAndCancelsOnEscape)
{
    // Built without a controller: renaming must not depend on one.
    ObjectPropertiesView view(object);
    auto* button = view.findChild<QPushButton*>("objectNameButton");
    auto* field = view.findChild<QLineEdit*>("objectNameField");
    // The identity line is the start of the object's id: the first eight hexadecimal digits, in
    // capitals and without the brace.
    EXPECT_EQ(view.findChild<QLabel*>("objectIdentity")->text(),
        "ID: " + object->id.toString(QUuid::WithoutBraces).toUpper().left(8));

    // The name is a button until it is clicked, which opens the field for editing.
    button->click();
    QTest::keyClicks(field, "  Anchor Desk ");
    EXPECT_EQ(object->name.get(), "News Desk") << "nothing before Return";
    field->setText("  Anchor Desk  ");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(object->name.get(), "Anchor Desk");
    EXPECT_EQ(object->node.name(), "Anchor Desk");
    EXPECT_EQ(button->text(), "Anchor Desk");

    // Spaces alone trim to an empty name, which is not accepted; the object keeps the name it had.
    button->click();
    field->setText("   ");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(object->name.get(), "Anchor Desk");

    button->click();
    field->setText("Typed");
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(object->name.get(), "Anchor Desk");
    // Opening the field again must load the object's name, not the text that Escape dropped.
    button->click();
    EXPECT_EQ(field->text(), "Anchor Desk");
}

TEST_F(ObjectPropertiesViewTest, SectionsFollowTheControllerVisibilityAndTheAdvancedToggle)
{
    {
        // The inner block destroys this view before the full one is built. Without a controller
        // the transform parts are not created at all, so the lookups return null and not a hidden
        // widget.
        ObjectPropertiesView bare(object);
        EXPECT_EQ(bare.findChild<QWidget*>("transformSection"), nullptr);
        EXPECT_EQ(bare.findChild<QWidget*>("transformModeIndicator"), nullptr);
    }
    ObjectPropertiesView view(object, &controller);
    // isVisible is true only if the widget and all its parents are shown, so the view has to be on
    // screen for the checks below.
    view.show();
    auto* readout = view.findChild<QWidget*>("transformModeIndicator");
    EXPECT_FALSE(readout->isVisible());
    // The readout appears while a transform runs. It follows the controller directly, since
    // nothing here is clicked in the view.
    controller.startTransform(
        TransformController::TransformMode::rotate, {object}, {0, 0}, platform::SceneNode());
    controller.setAxis(TransformController::TransformAxis::y);
    EXPECT_TRUE(readout->isVisible());
    EXPECT_EQ(view.findChild<QLabel*>("transformModeText")->text(),
        "Transform Mode: Rotate: Mouse to rotate, X/Y/Z to constrain, Shift for angle snap, Enter to "
        "confirm, Esc to cancel");
    EXPECT_EQ(view.findChild<QLabel*>("transformAxisText")->text(), "Axis: Y-Axis");

    auto* visible = view.findChild<QCheckBox*>("visibleInScene");
    // The checkbox and the object are bound both ways: a click hides the object and its node, and
    // a change on the object, below, ticks the box again.
    visible->click();
    EXPECT_FALSE(object->isVisible);
    EXPECT_TRUE(object->node.isHidden());
    object->isVisible = true;
    EXPECT_TRUE(visible->isChecked());
    object->setSelected(true);
    EXPECT_EQ(view.findChild<QLabel*>("selectedSymbol")->property("symbolName"), "checkmark.circle.fill");

    auto* typeSection = view.findChild<QWidget*>("typeSpecificProperties");
    EXPECT_FALSE(typeSection->isVisible());
    view.findChild<QPushButton*>("advancedToggle")->click();
    EXPECT_TRUE(typeSection->isVisible());
    EXPECT_TRUE(view.findChild<QLabel*>("advancedHide")->isVisible());
    QStringList texts;
    // Read after the section was opened, so the test does not depend on whether its content exists
    // while closed.
    for (const auto* label : typeSection->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("Set Piece Properties"));
    EXPECT_FALSE(typeSection->findChild<QPushButton*>()) << "no button that does nothing";
    view.findChild<QPushButton*>("advancedToggle")->click();
    EXPECT_FALSE(typeSection->isVisible());
    EXPECT_EQ(unnamedControls(&view), QStringList());
}

} // namespace

namespace {

// The values of the kind section, row title to value, as the inspector of the object shows them.
std::map<QString, QString> kindValues(const std::shared_ptr<StudioObject>& object)
{
    ObjectPropertiesView view(object);
    std::map<QString, QString> values;
    for (auto* row :
        view.findChild<QWidget*>("typeSpecificProperties")->findChildren<QWidget*>("propertyRow")) {
        const auto labels = row->findChildren<QLabel*>();
        const auto* value = row->findChild<QLabel*>("propertyValue");
        // A row may also hold labels without text, such as a symbol; what remains besides the
        // value is the title. Two rows with the same title would share one entry, the later one
        // winning.
        for (const auto* label : labels)
            if (label != value && !label->text().isEmpty())
                values[label->text()] = value->text();
    }
    return values;
}

} // namespace

// Puts two walls, a light and a set piece on one stage, so that a value taken from the wrong
// object shows as a difference. The expected values follow the order of adding.
TEST(ObjectKindProperties, EachObjectShowsItsOwnValues)
{
    studio::VirtualStudioManager stage;
    const auto& walls = studio::LEDWallAsset::predefinedWalls();
    stage.addLEDWall(walls.at(0), {});
    stage.addLEDWall(walls.at(1), {});
    const auto& lights = studio::LightAsset::predefinedLights();
    // The expected Beam row reads the angle, so the light must be one that has it.
    const auto spot
        = std::ranges::find_if(lights, [](const auto& light) { return light.beamAngle.has_value(); });
    stage.addLight(*spot, {});
    const auto& pieces = studio::SetPieceAsset::predefinedPieces();
    // A copy, so its size can be changed without touching the shared list of predefined pieces.
    auto piece = *std::ranges::find_if(
        pieces, [](const auto& each) { return each.subcategory == studio::SetPieceSubcategory::furniture; });
    piece.size = {2, 1, 0.5};
    stage.addSetPieceFromAsset(piece, {});
    const auto objects = stage.studioObjects.get();
    // Doubles the width alone. The size row shows the scaled wall, so 12.0 × 8.0 m stands for 6 ×
    // 8 before scaling.
    objects.at(1)->scale = osg::Vec3d(2, 1, 1);
    // A connected feed gives the wall its content, and the image then delivered gives it a
    // picture, whose size the Picture row shows. Connecting without an image leaves Picture at
    // "None", as the end of this test checks.
    objects.at(1)->connectCameraFeed(QUuid::createUuid());
    objects.at(1)->updateCameraFeedContent(QImage(640, 360, QImage::Format_RGB32));
    const QColor pieceColor = QColor::fromRgbF(piece.color().r(), piece.color().g(), piece.color().b());
    const QColor lightColor = QColor::fromRgbF(spot->color().r(), spot->color().g(), spot->color().b());

    using Values = std::map<QString, QString>;
    const std::array expected {
        Values {{"Screen Size", "16.0 × 9.0 m"}, {"Picture", "None"}, {"Content", "None"}},
        Values {{"Screen Size", "12.0 × 8.0 m"}, {"Picture", "640×360"},
            {"Content", studio::ledWallContentTypeName(objects.at(1)->ledWallContentType)}},
        Values {{"Type", "Spot"}, {"Intensity", QString::number(spot->intensity, 'f', 0) + " lm"},
            {"Color", lightColor.name().toUpper()},
            {"Beam", QString::number(*spot->beamAngle, 'f', 0) + "°"}},
        Values {{"Size", "2.0 × 1.0 × 0.5 m"}, {"Color", pieceColor.name().toUpper()}},
    };
    // The loop indexes both lists with the same number, so the counts must match first.
    ASSERT_EQ(objects.size(), expected.size());
    for (std::size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(kindValues(objects[i]), expected[i]) << objects[i]->name.get().toStdString();

    // A shown inspector follows the wall's size and content.
    ObjectPropertiesView shown(objects.at(0));
    // Half of 16.0 × 9.0 m is 8.0 × 4.5 m. The view is already open, so these changes must reach
    // labels that exist.
    objects.at(0)->scale = osg::Vec3d(0.5, 0.5, 1);
    objects.at(0)->connectCameraFeed(QUuid::createUuid());
    QStringList texts;
    for (const auto* label :
        shown.findChild<QWidget*>("typeSpecificProperties")->findChildren<QLabel*>("propertyValue"))
        texts << label->text();
    EXPECT_EQ(texts,
        QStringList(
            {"8.0 × 4.5 m", "None", studio::ledWallContentTypeName(objects.at(0)->ledWallContentType)}));
}

namespace {

// Every opaque pixel of `picture` is `colour` (within antialiasing), and there is at least one.
bool drawnIn(const QImage& picture, const QColor& colour)
{
    int opaque = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            // Edge pixels blend into a transparent background; those less than about half opaque
            // are not judged.
            if (pixel.alpha() < 128)
                continue;
            ++opaque;
            // Each channel may differ by up to 8, so 8 passes and 9 fails.
            if (std::abs(pixel.red() - colour.red()) > 8 || std::abs(pixel.green() - colour.green()) > 8
                || std::abs(pixel.blue() - colour.blue()) > 8)
                return false;
        }
    // A null or fully transparent picture has no pixel to contradict the colour. It must count as
    // not drawn, or a missing symbol would pass.
    return opaque > 0;
}

} // namespace

// The inspector's pieces keep their sizes, fonts and symbol colours, whatever the icon theme draws.
TEST_F(ObjectPropertiesViewTest, ItsBuildingBlocksKeepTheirMeasures)
{
    ObjectPropertiesView view(object, &controller);
    view.show();
    // Returns the first label with the symbol, or null. Where a symbol occurs twice, as "move.3d"
    // does, the second one is not examined.
    const auto symbolOf = [&](const char* name) -> QLabel* {
        for (QLabel* label : view.findChildren<QLabel*>())
            if (label->property("symbolName").toString() == QLatin1String(name))
                return label;
        return nullptr;
    };
    const QColor secondary = TahoeDesign::Colors::secondaryText;
    const QColor blue = TahoeDesign::SystemColors::blue;
    const struct {
        const char* symbol;
        QColor colour;
        int width; // 0: any
    } symbols[] {
        {"cube.box", blue, 44}, // the kind tile
        {"move.3d", blue, 0}, // the transform header and the readout
        {"location", secondary, 12}, {"rotate.3d", secondary, 12}, {"eye", blue, 0}, // the visibility header
        {"circle", secondary, 0}, // not selected
        {"chevron.right", secondary, 0}, // the advanced toggle, closed
    };
    for (const auto& each : symbols) {
        SCOPED_TRACE(each.symbol);
        QLabel* label = symbolOf(each.symbol);
        ASSERT_TRUE(label);
        EXPECT_TRUE(drawnIn(label->pixmap().toImage(), each.colour));
        if (each.width > 0) {
            EXPECT_EQ(label->width(), each.width);
        }
    }
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("kindTile"))->size(), QSize(44, 44));

    // The outliner's symbols beside it, on the same dark panels.
    studio::VirtualStudioManager stage;
    platform::Published<std::set<QUuid>> selection {std::set<QUuid> {}};
    SceneOutliner outliner(stage, selection);
    const auto outlinerSymbol = [&](const char* name) -> QLabel* {
        for (QLabel* label : outliner.findChildren<QLabel*>())
            if (label->property("symbolName").toString() == QLatin1String(name))
                return label;
        return nullptr;
    };
    for (const auto& [name, colour] : {std::pair {"chevron.down", secondary}, std::pair {"camera", blue}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(outlinerSymbol(name));
        EXPECT_TRUE(drawnIn(outlinerSymbol(name)->pixmap().toImage(), colour));
    }
    // A tool button's symbol: white on the blue of the current tool, the text colour on the others.
    StudioToolButton tool(StudioToolType::light, true, [] {});
    // Looks the label up on each call, so the checks hold even if the button replaces it when its
    // selection changes.
    const auto toolSymbol = [&] { return tool.findChild<QLabel*>(QStringLiteral("toolSymbol")); };
    EXPECT_TRUE(drawnIn(toolSymbol()->pixmap().toImage(), Qt::white));
    // The size is divided by the pixel ratio, so 24 × 24 holds on high-density screens too, where
    // the pixmap has more pixels.
    EXPECT_EQ(toolSymbol()->pixmap().deviceIndependentSize().toSize(), QSize(24, 24));
    tool.setSelected(false);
    EXPECT_TRUE(drawnIn(toolSymbol()->pixmap().toImage(), tool.palette().color(QPalette::WindowText)));
    // The test panel's active camera: a red mark at the entry's trailing end.
    VirtualCameraDemoView demo;
    demo.show();
    // Set on the camera itself while the demo is open; the mark must appear by following it.
    demo.studioManager().virtualCameras->front()->isActive = true;
    auto* activeMark = demo.findChild<QLabel*>(QStringLiteral("activeCameraMark"));
    ASSERT_TRUE(activeMark);
    EXPECT_TRUE(activeMark->isVisible());
    EXPECT_TRUE(drawnIn(activeMark->pixmap().toImage(), TahoeDesign::SystemColors::red));
    EXPECT_GT(activeMark->x(), activeMark->parentWidget()->width() / 2);

    const struct {
        const char* objectName;
        platform::FontRole role;
        QFont::Weight weight;
    } texts[] {
        {"objectNameButton", platform::FontRole::headline, QFont::Medium},
        {"kindName", platform::FontRole::caption, QFont::Medium},
        {"objectIdentity", platform::FontRole::caption2, QFont::Normal},
    };
    for (const auto& each : texts) {
        SCOPED_TRACE(each.objectName);
        auto* shown = view.findChild<QWidget*>(QString::fromLatin1(each.objectName));
        ASSERT_TRUE(shown);
        // Size and weight are checked apart, because the weight expected here is listed per text
        // and need not be the role's own.
        EXPECT_EQ(shown->font().pixelSize(), platform::font(each.role).pixelSize());
        EXPECT_EQ(shown->font().weight(), each.weight);
    }
}
