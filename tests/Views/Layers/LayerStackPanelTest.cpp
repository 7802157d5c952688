/*
 * Works the layer panel as a user would, through its menu, rows, inspector and drag data, and
 * checks the layer manager behind it. An edit goes from a control to the manager, which holds the
 * stack and the selection, and comes back to the rows and the inspector from there. The tests
 * therefore look at both ends: the stored layers and the widgets that show them. The program and
 * the preview stack have separate selections, and the panel shows one of them at a time. Further
 * tests cover long lists, value limits, the meter's scale and fixed measures.
 */
#include "Platform/Ui/FontRole.h"
#include "Production/SwitcherRig.h"
#include "Views/FakeScreenColorSampler.h"
#include "Views/SymbolInk.h"

#include "Views/Controls/ColorButton.h"
#include "Views/Controls/EyedropperButton.h"
#include "Views/Controls/FloatSlider.h"
#include "Views/Layers/AudioMeterView.h"
#include "Views/Layers/LayerChromaKeyControls.h"
#include "Views/Layers/LayerListView.h"
#include "Views/Layers/LayerPropertiesView.h"
#include "Views/Layers/LayerRow.h"
#include "Views/Layers/LayerStackHeader.h"
#include "Views/Layers/LayerStackPanel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace tessaroy;
using production::CompositedLayer;
using views::FloatSlider;

namespace {

// The panel is declared last because it takes references to the manager, the camera feeds and the
// sampler; it is built after them and destroyed before them. Tests change the manager directly or
// through the panel, and both ways have to end in the same widgets.
class LayerStackPanelTest : public ::testing::Test {
protected:
    // Showing the panel and letting events run gives the list its size and layout, on which row
    // widgets and drop positions depend.
    void SetUp() override
    {
        panel.resize(420, 900);
        panel.show();
        QCoreApplication::processEvents();
    }

    // Gives a reference to the manager's program stack as it is at the call. A test that needs an
    // earlier state for comparison has to copy it first.
    const production::LayerStack& layers() const { return layerManager.layers.get(); }
    // Looks through the menu's current actions and returns the first with this text, or null.
    // Separators are passed over because Qt allows them to carry text. With two entries of the
    // same name only the first is found, which is why the camera test collects its entries by
    // hand.
    QAction* menuEntry(const QString& text)
    {
        for (QAction* action : panel.header()->menu()->actions()) {
            if (action->text() == text && !action->isSeparator())
                return action;
        }
        return nullptr;
    }
    // Null can mean that there is no inspector or that it has no such child, so a test that
    // expects a control to be missing should know that an inspector is there. Tests look controls
    // up again after edits rather than count on the old pointer.
    template<class Widget>
    Widget* inspectorChild(const char* name) const
    {
        return panel.inspector() ? panel.inspector()->findChild<Widget*>(QString::fromLatin1(name)) : nullptr;
    }
    // Null for a row that is scrolled out of view, since row widgets exist only for the part of
    // the list on screen.
    views::LayerRow* rowAt(int row) const { return panel.list()->rowWidget(row); }
    std::vector<QString> names() const
    {
        std::vector<QString> shown;
        for (const CompositedLayer& layer : layers())
            shown.push_back(layer.name);
        return shown;
    }
    std::vector<std::int64_t> zIndices() const
    {
        std::vector<std::int64_t> shown;
        for (const CompositedLayer& layer : layers())
            shown.push_back(layer.zIndex);
        return shown;
    }
    // Changes the list's current row, and the selection in the manager and the inspector have to
    // follow from that.
    void select(int row) { panel.list()->setCurrentRow(row); }

    test::SwitcherRig rig;
    production::LayerStackManager layerManager;
    test::FakeScreenColorSampler sampler;
    views::LayerStackPanel panel {layerManager, *rig.feeds, sampler};
};

TEST_F(LayerStackPanelTest, AddsCameraAndTitleLayersFromTheMenu)
{
    auto* empty = panel.findChild<QLabel*>(QStringLiteral("layersEmptyText"));
    EXPECT_FALSE(empty->isHidden());
    EXPECT_TRUE(panel.list()->isHidden());
    QAction* none = menuEntry(QStringLiteral("No active cameras"));
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->isEnabled());

    // Both cameras carry the same name, so the menu entry has to lead to its own feed: triggering
    // the second must give the id of the second active feed.
    rig.addCamera("Desk Cam");
    rig.addCamera("Desk Cam");
    EXPECT_FALSE(menuEntry(QStringLiteral("No active cameras")));
    QList<QAction*> cameras;
    for (QAction* action : panel.header()->menu()->actions()) {
        if (action->text() == QStringLiteral("Desk Cam"))
            cameras << action;
    }
    ASSERT_EQ(cameras.size(), 2);
    cameras[1]->trigger();
    ASSERT_EQ(layers().size(), 1u);
    EXPECT_EQ(*layers()[0].source.cameraFeedID(), rig.feeds->activeFeeds->at(1)->id);
    EXPECT_EQ(layers()[0].zIndex, 1);
    EXPECT_EQ(layers()[0].centerNorm, (CompositedLayer::Point {0.82, 0.82}));
    // Adding a camera leaves the selection empty, and so no inspector appears. Adding a title,
    // below, selects the new layer and opens its controls.
    EXPECT_FALSE(layerManager.selectedLayerID.get());
    EXPECT_TRUE(empty->isHidden());
    EXPECT_EQ(rowAt(0)->findChild<QLabel*>(QStringLiteral("layerKind"))->text(), QStringLiteral("Camera"));
    EXPECT_EQ(
        rowAt(0)->findChild<QLabel*>(QStringLiteral("layerStackingNumber"))->text(), QStringLiteral("#1"));
    EXPECT_FALSE(rowAt(0)->findChild<QCheckBox*>(QStringLiteral("layerRowMute")));
    EXPECT_FALSE(panel.inspector());

    menuEntry(QStringLiteral("Title"))->trigger();
    ASSERT_EQ(layers().size(), 2u);
    const CompositedLayer& title = layers()[1];
    EXPECT_EQ(title.name, QStringLiteral("Title"));
    EXPECT_EQ(title.zIndex, 2);
    EXPECT_EQ(title.sizeNorm, (CompositedLayer::Size {0.6, 0.2}));
    ASSERT_TRUE(title.source.titleOverlay());
    // The title inside the layer has an id of its own, separate from the id of the layer that
    // carries it.
    EXPECT_NE(title.source.titleOverlay()->id, title.id);
    EXPECT_EQ(layerManager.selectedLayerID.get(), title.id);
    EXPECT_EQ(panel.list()->currentRow(), 1);
    EXPECT_EQ(
        panel.list()->model()->index(1, 0).data(Qt::AccessibleTextRole).toString(), QStringLiteral("Title"));
    EXPECT_EQ(panel.list()->model()->index(0, 0).data(Qt::AccessibleTextRole).toString(),
        QStringLiteral("Desk Cam"));
    ASSERT_TRUE(panel.inspector());
    EXPECT_TRUE(inspectorChild<QWidget>("titleControls"));
    EXPECT_FALSE(inspectorChild<QWidget>("layerChromaKey"));
    EXPECT_TRUE(layerManager.previewLayers->empty());
}

// "Preview" turns the whole panel to the preview stack: the menu adds there, the rows, the inspector,
// a reorder and "Remove" work on it and its own selection, and the program stack stays as it was;
// "Program" brings the program stack back.
// A stack of any length costs the list only the rows on screen; every row still names its layer.
TEST_F(LayerStackPanelTest, AStackOfManyLayersMakesRowsOnlyForTheRowsOnScreen)
{
    std::vector<CompositedLayer> many(20'000);
    for (std::size_t index = 0; index < many.size(); ++index)
        many[index].name = QStringLiteral("Layer %1").arg(index);
    // The false argument addresses the program stack, as it does for append and selectLayer below.
    layerManager.setLayers(many, false);
    views::LayerListView* list = panel.list();
    // Rows are never made for the whole stack, not even to be let go of again.
    EXPECT_LT(list->findChildren<views::LayerRow*>().size(), 100);
    QCoreApplication::processEvents();
    ASSERT_EQ(list->count(), 20'000);
    ASSERT_GT(list->rowWidgetCount(), 0);
    // Whole rows that fit, rounded down, plus one partly visible row at either end. A viewport 170
    // high with rows of 50 gives 3 + 2 = 5, as 10 + 150 + 10 can touch five rows.
    const int fit = list->viewport()->height() / rowAt(0)->height() + 2;
    EXPECT_LE(list->rowWidgetCount(), fit);
    EXPECT_EQ(list->model()->index(19'999, 0).data(Qt::AccessibleTextRole).toString(),
        QStringLiteral("Layer 19999"));

    // A layer added on top is a row more: the rows on screen stay as they were.
    views::LayerRow* const first = rowAt(0);
    CompositedLayer onTop;
    onTop.name = QStringLiteral("On top");
    layerManager.append(onTop, false);
    QCoreApplication::processEvents();
    ASSERT_EQ(list->count(), 20'001);
    EXPECT_EQ(rowAt(0), first);
    EXPECT_EQ(
        list->model()->index(20'000, 0).data(Qt::AccessibleTextRole).toString(), QStringLiteral("On top"));

    // Making a far row current scrolls the list to it. Its widget is then made, and the one for
    // row 0 has to be gone, so the number of widgets stays within the same bound.
    select(19'999);
    QCoreApplication::processEvents();
    ASSERT_TRUE(list->rowWidget(19'999));
    EXPECT_EQ(list->rowWidget(19'999)->layer().name, QStringLiteral("Layer 19999"));
    // Each row widget lies on its own row: the rows are not laid out again for each widget set.
    for (int row = 19'990; row <= 20'000; ++row) {
        // Rows of this range that are out of view have no widget and are passed over.
        if (const views::LayerRow* shown = list->rowWidget(row)) {
            EXPECT_EQ(shown->geometry(), list->visualRect(list->model()->index(row, 0))) << row;
        }
    }
    EXPECT_FALSE(list->rowWidget(0));
    EXPECT_LE(list->rowWidgetCount(), list->viewport()->height() / rowAt(19'999)->height() + 2);
}

TEST_F(LayerStackPanelTest, PreviewEditsThePreviewStackAndLeavesProgramAlone)
{
    layerManager.addCameraLayer(QUuid::createUuid(), QStringLiteral("On air"));
    // Gives the program stack a selection of its own, so that the missing inspector after the
    // switch shows the two selections to be separate.
    layerManager.selectLayer(layers()[0].id, false);
    // A copy, not a reference: it is compared later with the stack as it stands after the preview
    // edits.
    const auto onAir = layers();
    rig.addCamera("Desk Cam");
    auto* programChoice = panel.findChild<QToolButton*>(QStringLiteral("layerBusProgram"));
    auto* previewChoice = panel.findChild<QToolButton*>(QStringLiteral("layerBusPreview"));
    ASSERT_TRUE(programChoice && previewChoice);
    EXPECT_EQ(previewChoice->accessibleName(), previewChoice->text());
    EXPECT_TRUE(programChoice->isChecked());

    previewChoice->click();
    EXPECT_TRUE(panel.showsPreview());
    EXPECT_FALSE(panel.findChild<QLabel*>(QStringLiteral("layersEmptyText"))->isHidden());
    EXPECT_FALSE(panel.inspector()) << "the program selection is not the preview's";
    menuEntry(QStringLiteral("Desk Cam"))->trigger();
    menuEntry(QStringLiteral("Title"))->trigger();
    const auto& preview = layerManager.previewLayers.get();
    ASSERT_EQ(preview.size(), 2u);
    EXPECT_EQ(preview[0].name, QStringLiteral("Desk Cam"));
    EXPECT_EQ(preview[0].zIndex, 1);
    EXPECT_EQ(preview[1].zIndex, 2);
    EXPECT_EQ(layerManager.selectedPreviewLayerID.get(), preview[1].id);
    EXPECT_EQ(layers(), onAir);
    EXPECT_EQ(layerManager.selectedLayerID.get(), onAir[0].id);
    ASSERT_EQ(panel.list()->count(), 2);
    ASSERT_TRUE(panel.inspector());
    EXPECT_TRUE(inspectorChild<QWidget>("titleControls"));

    // A row, the inspector and a reorder edit the preview layers.
    select(0);
    EXPECT_EQ(layerManager.selectedPreviewLayerID.get(), preview[0].id);
    rowAt(0)->findChild<QCheckBox*>(QStringLiteral("layerEnabled"))->click();
    EXPECT_FALSE(layerManager.previewLayers.get()[0].isEnabled);
    // Down means a higher index: Desk Cam goes from 0 to 1 and stays selected. The inspector's
    // remove button therefore takes Desk Cam and leaves Title.
    inspectorChild<QToolButton>("layerMoveDown")->click();
    EXPECT_EQ(layerManager.previewLayers.get()[1].name, QStringLiteral("Desk Cam"));
    inspectorChild<QToolButton>("layerRemove")->click();
    ASSERT_EQ(layerManager.previewLayers->size(), 1u);
    EXPECT_EQ(layerManager.previewLayers.get()[0].name, QStringLiteral("Title"));
    // Removes by id through the panel, which has to act on the stack being shown, here the
    // preview.
    panel.removeLayer(layerManager.previewLayers.get()[0].id);
    EXPECT_TRUE(layerManager.previewLayers->empty());
    EXPECT_EQ(layers(), onAir);

    programChoice->click();
    EXPECT_FALSE(panel.showsPreview());
    ASSERT_EQ(panel.list()->count(), 1);
    EXPECT_EQ(rowAt(0)->layer().name, QStringLiteral("On air"));
    // The program selection made at the start is still there, so its inspector returns without a
    // new click.
    ASSERT_TRUE(panel.inspector());
    EXPECT_EQ(panel.inspector()->layer().id, onAir[0].id);
}

TEST_F(LayerStackPanelTest, ReordersByDragAndByButtonsRenumberingTheStack)
{
    for (const char* name : {"A", "B", "C"})
        layerManager.addCameraLayer(QUuid::createUuid(), QString::fromLatin1(name));
    EXPECT_EQ(zIndices(), (std::vector<std::int64_t> {1, 2, 3}));
    QCoreApplication::processEvents();

    views::LayerListView* list = panel.list();
    // Does what a drop in the view would do, without a real drag: the point is turned into an
    // insertion row, and the data is dropped there.
    const auto dropAt = [&](const QMimeData& data, QPoint position) {
        return list->dropRows(&data, list->dropRow(position));
    };
    const QRect last = list->visualRect(list->model()->index(2, 0));
    std::unique_ptr<QMimeData> dragged(list->dragData({0}));
    // One pixel above the lower edge of the last row counts as behind it, so A moves from the
    // front to the end and A, B, C becomes B, C, A.
    EXPECT_TRUE(dropAt(*dragged, QPoint(last.center().x(), last.bottom() - 1)));
    EXPECT_EQ(names(), (std::vector<QString> {"B", "C", "A"}));
    // A reorder numbers the stack from 0, while layers added one by one were numbered from 1. The
    // third row therefore shows "#2" after the drag.
    EXPECT_EQ(zIndices(), (std::vector<std::int64_t> {0, 1, 2}));
    EXPECT_EQ(
        rowAt(2)->findChild<QLabel*>(QStringLiteral("layerStackingNumber"))->text(), QStringLiteral("#2"));

    // Nothing but the panel's own rows can be dropped.
    QMimeData foreign;
    // The text looks like a row number but was not made by the list's dragData, so the drop has to
    // be refused and the order kept.
    foreign.setText(QStringLiteral("0"));
    EXPECT_FALSE(dropAt(foreign, list->visualRect(list->model()->index(0, 0)).center()));
    EXPECT_EQ(names(), (std::vector<QString> {"B", "C", "A"}));

    select(2);
    auto* up = inspectorChild<QToolButton>("layerMoveUp");
    ASSERT_TRUE(up);
    // The selected layer A is last in the stack, so there is nowhere further down for it to go.
    EXPECT_FALSE(inspectorChild<QToolButton>("layerMoveDown")->isEnabled());
    up->click();
    EXPECT_EQ(names(), (std::vector<QString> {"B", "A", "C"}));
    // Row 0 of B, A, C is B; moving it down gives A, B, C with B at index 1, still selected.
    select(0);
    inspectorChild<QToolButton>("layerMoveDown")->click();
    EXPECT_EQ(names(), (std::vector<QString> {"A", "B", "C"}));
    EXPECT_EQ(zIndices(), (std::vector<std::int64_t> {0, 1, 2}));
    // The selection followed the moved layer.
    EXPECT_EQ(layerManager.selectedLayerID.get(), layers()[1].id);
    EXPECT_EQ(panel.list()->currentRow(), 1);
}

TEST_F(LayerStackPanelTest, PlacementAndOpacityWriteTheWholeLayer)
{
    layerManager.addCameraLayer(QUuid::createUuid(), QStringLiteral("Cam"));
    // Sets a rotation and a width that the moves of the other sliders must leave as they are. A
    // control that wrote back only its own limited values would lose the 1.5 or the 12 degrees.
    CompositedLayer turned = layers()[0];
    turned.rotationDegrees = 12;
    turned.sizeNorm.width = 1.5;
    layerManager.update(turned);
    select(0);
    ASSERT_TRUE(panel.inspector());
    EXPECT_FALSE(inspectorChild<QWidget>("titleControls"));
    EXPECT_TRUE(inspectorChild<QWidget>("layerChromaKey"));

    // Values beyond a slider's range stop at its end: 1.7 becomes 1.0 and -0.2 becomes 0.0 for the
    // centre, and 0.01 becomes 0.05 for the width.
    inspectorChild<FloatSlider>("layerSliderX")->moveTo(1.7);
    EXPECT_DOUBLE_EQ(layers()[0].centerNorm.x, 1.0);
    EXPECT_DOUBLE_EQ(layers()[0].sizeNorm.width, 1.5);
    inspectorChild<FloatSlider>("layerSliderY")->moveTo(-0.2);
    EXPECT_DOUBLE_EQ(layers()[0].centerNorm.y, 0.0);
    inspectorChild<FloatSlider>("layerSliderW")->moveTo(0.01);
    EXPECT_DOUBLE_EQ(layers()[0].sizeNorm.width, 0.05);
    // Goes through the inner slider's whole-number position instead: position 0 is the lower end
    // of the range, which is 0.05 here and not 0.
    inspectorChild<FloatSlider>("layerSliderH")->slider()->setValue(0);
    EXPECT_DOUBLE_EQ(layers()[0].sizeNorm.height, 0.05);
    inspectorChild<FloatSlider>("layerSliderOpacity")->moveTo(0.5);
    EXPECT_FLOAT_EQ(layers()[0].opacity, 0.5f);
    EXPECT_FLOAT_EQ(layers()[0].rotationDegrees, 12.0f);
    EXPECT_EQ(layers()[0].name, QStringLiteral("Cam"));

    // The row's switch writes the flag and keeps every other field.
    const CompositedLayer before = layers()[0];
    rowAt(0)->findChild<QCheckBox*>(QStringLiteral("layerEnabled"))->click();
    // Changing one field in a copy and comparing the whole layer catches a switch that touches
    // some other field as well.
    CompositedLayer expected = before;
    expected.isEnabled = false;
    EXPECT_EQ(layers()[0], expected);

    inspectorChild<QToolButton>("layerRemove")->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(layers().empty());
    EXPECT_FALSE(layerManager.selectedLayerID.get());
    EXPECT_FALSE(panel.inspector());
}

TEST_F(LayerStackPanelTest, MediaLayersMuteSoloAndPanTheirAudio)
{
    // The rows follow the order of adding: 0 and 1 are videos, 2 is an image and 3 is an audio
    // file.
    layerManager.addMediaLayer(
        test::mediaFileAt(QStringLiteral("/media/clip.mp4"), media::MediaFileType::video), {0.3, 0.3});
    layerManager.addMediaLayer(
        test::mediaFileAt(QStringLiteral("/media/other.mp4"), media::MediaFileType::video), {0.6, 0.6});
    layerManager.addMediaLayer(
        test::mediaFileAt(QStringLiteral("/media/still.png"), media::MediaFileType::image), {0.5, 0.5});
    layerManager.addMediaLayer(
        test::mediaFileAt(QStringLiteral("/media/tone.m4a"), media::MediaFileType::audio), {0.5, 0.5});
    EXPECT_EQ(rowAt(2)->findChild<QLabel*>(QStringLiteral("layerKind"))->text(), QStringLiteral("Image"));
    EXPECT_EQ(rowAt(3)->findChild<QLabel*>(QStringLiteral("layerKind"))->text(), QStringLiteral("Video"));
    EXPECT_FALSE(rowAt(2)->findChild<QCheckBox*>(QStringLiteral("layerRowMute")));
    EXPECT_FALSE(rowAt(3)->findChild<QCheckBox*>(QStringLiteral("layerRowSolo")));

    // The same row widget is used for several edits in a row, so an edit has to refresh it in
    // place. Destroying it between the clicks would leave this pointer invalid.
    views::LayerRow* row = rowAt(0);
    row->findChild<QCheckBox*>(QStringLiteral("layerRowSolo"))->click();
    row->findChild<QCheckBox*>(QStringLiteral("layerRowMute"))->click();
    row->findChild<FloatSlider*>(QStringLiteral("layerRowPan"))->moveTo(1.7);
    EXPECT_TRUE(layers()[0].audioSolo);
    EXPECT_TRUE(layers()[0].audioMuted);
    EXPECT_FLOAT_EQ(layers()[0].audioPan, 1.0f);
    EXPECT_FALSE(layers()[1].audioSolo);
    EXPECT_FALSE(layers()[1].audioMuted);

    auto* rowMeter = row->findChild<views::AudioMeterView*>();
    EXPECT_EQ(rowMeter->rms(), 0.0f);
    // Levels are reported by layer id and reach the meter directly; the two values are RMS first
    // and peak second.
    layerManager.updatePiPAudioMeter(layers()[0].id, 0.5f, 0.9f);
    EXPECT_EQ(rowMeter->rms(), 0.5f);
    EXPECT_EQ(rowMeter->peak(), 0.9f);

    select(0);
    EXPECT_TRUE(inspectorChild<QWidget>("layerChromaKey"));
    auto* gain = inspectorChild<FloatSlider>("layerGain");
    auto* pan = inspectorChild<FloatSlider>("layerPan");
    ASSERT_TRUE(gain && pan);
    EXPECT_EQ(gain->readoutText(), QStringLiteral("1.00x"));
    // The pan of 1.00 is what the row's slider stored before, cut from 1.7 to the upper limit; the
    // row and the inspector edit the same field.
    EXPECT_EQ(pan->readoutText(), QStringLiteral("1.00"));
    // Gain stops at 2.0 and pan at -1.0, and the readouts have to show the stored values, not the
    // ones asked for.
    gain->moveTo(2.5);
    pan->moveTo(-3);
    EXPECT_FLOAT_EQ(layers()[0].audioGain, 2.0f);
    EXPECT_FLOAT_EQ(layers()[0].audioPan, -1.0f);
    EXPECT_EQ(inspectorChild<FloatSlider>("layerGain")->readoutText(), QStringLiteral("2.00x"));
    EXPECT_EQ(inspectorChild<FloatSlider>("layerPan")->readoutText(), QStringLiteral("-1.00"));
    // The row switched solo on earlier, so this click in the inspector switches it off again.
    inspectorChild<QCheckBox>("layerSolo")->click();
    EXPECT_FALSE(layers()[0].audioSolo);
    // The level of 0.5 was reported before this layer was selected, so the inspector's meter has
    // to take up the last known level and not wait for the next report.
    EXPECT_EQ(inspectorChild<views::AudioMeterView>("audioMeter")->rms(), 0.5f);
    layerManager.updatePiPAudioMeter(layers()[0].id, 0.25f, 0.4f);
    EXPECT_EQ(inspectorChild<views::AudioMeterView>("audioMeter")->rms(), 0.25f)
        << "the inspector's meter moves";
    EXPECT_EQ(rowAt(0)->findChild<views::AudioMeterView*>()->peak(), 0.4f) << "and the row's";

    select(2);
    EXPECT_FALSE(inspectorChild<FloatSlider>("layerGain"));
    EXPECT_TRUE(inspectorChild<QWidget>("layerChromaKey"));
}

TEST_F(LayerStackPanelTest, EachLayerKeysWithItsOwnSettings)
{
    layerManager.addCameraLayer(QUuid::createUuid(), QStringLiteral("Green screen"));
    select(0);
    auto* enable = inspectorChild<QCheckBox>("layerKeyEnabled");
    ASSERT_TRUE(enable);
    auto* strength = inspectorChild<FloatSlider>("layerKeyStrength");
    // The key sliders exist from the start and are merely kept out of sight until keying is
    // switched on.
    EXPECT_TRUE(strength->isHidden() || !strength->isVisibleTo(panel.inspector()));
    enable->click();
    EXPECT_TRUE(layers()[0].chromaKey.enabled);
    strength = inspectorChild<FloatSlider>("layerKeyStrength");
    EXPECT_TRUE(strength->isVisibleTo(panel.inspector()));
    EXPECT_EQ(strength->readoutText(), QStringLiteral("0.45"));
    EXPECT_EQ(inspectorChild<FloatSlider>("layerKeyBlack")->readoutText(), QStringLiteral("0.04"));

    const production::PiPChromaKeySettings before = layers()[0].chromaKey;
    inspectorChild<QAbstractButton>("keyPresetBlue")->click();
    // The preset replaces the three key colour values and nothing else, which comparing the whole
    // settings proves.
    production::PiPChromaKeySettings blue = before;
    blue.keyR = 0;
    blue.keyG = 0.5f;
    blue.keyB = 1;
    EXPECT_EQ(layers()[0].chromaKey, blue);

    // The two limits meet at 0.5: black is cut from 0.9 down to it and white raised from 0.1 up to
    // it. Their ranges do not overlap, so black cannot pass white.
    inspectorChild<FloatSlider>("layerKeyBlack")->moveTo(0.9);
    inspectorChild<FloatSlider>("layerKeyWhite")->moveTo(0.1);
    EXPECT_FLOAT_EQ(layers()[0].chromaKey.blackClip, 0.5f);
    EXPECT_FLOAT_EQ(layers()[0].chromaKey.whiteClip, 0.5f);
    inspectorChild<QCheckBox>("layerKeyViewMatte")->click();
    EXPECT_TRUE(layers()[0].chromaKey.viewMatte);

    // The eyedropper stores only red, green and blue; a cancel stores nothing.
    auto* eyedropper = inspectorChild<views::EyedropperButton>("eyedropperButton");
    // The click only starts the pick; the fake sampler holds it open until answer gives a colour,
    // an empty value for a cancel, or an error.
    eyedropper->click();
    sampler.answer(std::optional<QColor>(QColor::fromRgbF(0.25f, 0.5f, 0.75f, 0.5f)));
    // The small tolerance is there because QColor keeps its parts as 16-bit whole numbers, so 0.25
    // does not come back exactly.
    EXPECT_NEAR(layers()[0].chromaKey.keyR, 0.25f, 1e-3);
    EXPECT_NEAR(layers()[0].chromaKey.keyB, 0.75f, 1e-3);
    const production::PiPChromaKeySettings picked = layers()[0].chromaKey;
    inspectorChild<views::EyedropperButton>("eyedropperButton")->click();
    sampler.answer(std::optional<QColor>());
    EXPECT_EQ(layers()[0].chromaKey, picked);
    // A desktop that cannot pick leaves the button off, with the reason.
    inspectorChild<views::EyedropperButton>("eyedropperButton")->click();
    sampler.answer(std::unexpected(platform::ScreenColorSamplerError::unavailable));
    eyedropper = inspectorChild<views::EyedropperButton>("eyedropperButton");
    EXPECT_FALSE(eyedropper->isEnabled());
    EXPECT_TRUE(eyedropper->toolTip().contains(QStringLiteral("not available")));

    // Switching keying off changes the flag and keeps the tuned values, so the black limit still
    // reads 0.5.
    enable->click();
    EXPECT_FALSE(layers()[0].chromaKey.enabled);
    EXPECT_FLOAT_EQ(layers()[0].chromaKey.blackClip, 0.5f);
    EXPECT_FLOAT_EQ(layers()[0].chromaKey.matteShift, 0.0f);
}

TEST_F(LayerStackPanelTest, TitleControlsEditTheTitleSource)
{
    // Adds the title without going through the menu; the layer is selected all the same, which
    // opens the inspector used below.
    views::LayerStackHeader::addTitleLayer(layerManager);
    const QString name = layers()[0].name;
    const QUuid overlayID = layers()[0].source.titleOverlay()->id;
    int writes = 0;
    // The connection lives as long as the returned object, so it is kept to the end of the test.
    auto counted = layerManager.layers.didChange.connect([&](const auto&) { ++writes; });

    auto* text = inspectorChild<QLineEdit>("titleText");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), QStringLiteral("Title"));
    text->clear();
    QTest::keyClicks(text, QStringLiteral("Hello"));
    // Five letters give five writes, one for each key. Clearing the field from code added none:
    // QLineEdit reports textEdited only for what the user types, not for changes made by the
    // program.
    EXPECT_EQ(writes, 5);
    EXPECT_EQ(layers()[0].source.titleOverlay()->text, QStringLiteral("Hello"));
    // The layer keeps the name it was given even though the title's text has changed.
    EXPECT_EQ(layers()[0].name, name);

    auto* fontSize = inspectorChild<FloatSlider>("titleFontSize");
    EXPECT_EQ(fontSize->slider()->accessibleName(), QStringLiteral("Font Size"));
    // The readout cuts off the fraction and shows 48, while the stored size keeps 48.9. The upper
    // end of the range is 200, so 500 is stored as 200.
    fontSize->moveTo(48.9);
    EXPECT_DOUBLE_EQ(layers()[0].source.titleOverlay()->fontSize, 48.9);
    EXPECT_EQ(fontSize->readoutText(), QStringLiteral("48"));
    fontSize->moveTo(500);
    EXPECT_DOUBLE_EQ(layers()[0].source.titleOverlay()->fontSize, 200.0);

    inspectorChild<QToolButton>("titleAlignmentRight")->click();
    EXPECT_EQ(layers()[0].source.titleOverlay()->alignment, production::TitleOverlay::Alignment::trailing);
    EXPECT_TRUE(inspectorChild<QToolButton>("titleAlignmentRight")->isChecked());

    inspectorChild<views::ColorButton>("titleColor")->choose(QColor::fromRgbF(1, 0, 0, 0.5f));
    const production::RGBAColor color = layers()[0].source.titleOverlay()->color;
    EXPECT_DOUBLE_EQ(color.r, 1.0);
    EXPECT_NEAR(color.a, 0.5, 1e-4);

    const production::TitleOverlay beforeFit = *layers()[0].source.titleOverlay();
    inspectorChild<QCheckBox>("titleAutoFit")->click();
    // Auto-fit starts switched on, so the click turns it off. The comparison covers the whole
    // title, and with it the id, which must survive the edits.
    production::TitleOverlay fitted = beforeFit;
    fitted.autoFit = false;
    EXPECT_EQ(*layers()[0].source.titleOverlay(), fitted);
    EXPECT_EQ(layers()[0].source.titleOverlay()->id, overlayID);
}

// The scale runs from -60 dB at 0 to 0 dB at 1. Level 0.5 is 20 * log10(0.5) = -6.02 dB, and (60 -
// 6.02) / 60 gives 0.8997. Level 0.001 is exactly -60 dB and so 0, while level 2 lies about 6 dB
// above the top and is held at 1.
TEST(AudioMeterView, MapsLevelsOntoTheDecibelScale)
{
    using views::AudioMeterView;
    const struct {
        float level;
        double position;
    } cases[] = {{0, 0}, {-1, 0}, {0.001f, 0}, {0.5f, 0.8997}, {1, 1}, {2, 1}};
    for (const auto& each : cases)
        EXPECT_NEAR(AudioMeterView::normalizedDB(AudioMeterView::db(each.level)), each.position, 1e-4)
            << each.level;
    // Silence has no finite logarithm, so it is given a floor of -120 dB, which lies below the
    // scale and still maps to 0.
    EXPECT_FLOAT_EQ(AudioMeterView::db(0), -120.0f);
    EXPECT_NEAR(AudioMeterView::normalizedDB(-30), 0.5, 1e-9);
}

} // namespace

// The fixed look of the panel's building blocks: frames, fonts and the symbols' colours.
TEST_F(LayerStackPanelTest, TheBuildingBlocksKeepTheirMeasures)
{
    layerManager.addMediaLayer(
        test::mediaFileAt(QStringLiteral("/media/clip.mp4"), media::MediaFileType::video), {0.3, 0.3});
    views::LayerRow* row = rowAt(0);
    ASSERT_TRUE(row);
    const auto label = [](const QWidget* in, const char* name) {
        return in->findChild<QLabel*>(QString::fromLatin1(name));
    };
    // One expected look: the size is taken from the platform font of the role, so it is not fixed
    // as a number here, while the weight is stated outright.
    struct Text {
        const QLabel* label;
        platform::FontRole role;
        QFont::Weight weight;
    };
    const Text texts[] = {
        {label(panel.header(), "layersTitle"), platform::FontRole::subheadline, QFont::Medium},
        {label(row, "layerName"), platform::FontRole::caption, QFont::Normal},
        {label(row, "layerKind"), platform::FontRole::caption2, QFont::Normal},
        {label(row, "layerStackingNumber"), platform::FontRole::caption2, QFont::Normal},
    };
    for (const Text& text : texts) {
        ASSERT_TRUE(text.label);
        EXPECT_EQ(text.label->font().pixelSize(), platform::font(text.role).pixelSize())
            << text.label->text().toStdString();
        EXPECT_EQ(text.label->font().weight(), text.weight) << text.label->text().toStdString();
    }
    // The header's symbol in the title's colour, the pan arrows 10 high in the secondary colour.
    const QLabel* title = texts[0].label;
    EXPECT_TRUE(test::nearColour(test::symbolInk(label(panel.header(), "layersSymbol")->pixmap()),
        title->palette().color(QPalette::WindowText)));
    const QPixmap pan = label(row, "layerRowPanSymbol")->pixmap();
    // Measured in device-independent pixels, so the size is 10 by 10 on a scaled display too,
    // where the pixmap itself holds more pixels.
    EXPECT_EQ(pan.deviceIndependentSize().toSize(), QSize(10, 10));
    EXPECT_TRUE(test::nearColour(test::symbolInk(pan), row->palette().color(QPalette::PlaceholderText)));
    // The list keeps 180 whatever it holds; the pan slider and the meter keep their frames.
    EXPECT_EQ(panel.list()->height(), 180);
    EXPECT_EQ(row->findChild<FloatSlider*>(QStringLiteral("layerRowPan"))->width(), 80);
    EXPECT_EQ(row->findChild<views::AudioMeterView*>()->size(), QSize(80, 8));
    EXPECT_EQ(panel.layout()->contentsMargins(), QMargins(8, 8, 8, 8));
    EXPECT_EQ(panel.layout()->spacing(), 8);
}
