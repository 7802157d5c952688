/*
 * Drives the chroma key controls the way a user would, by clicking and moving child widgets looked
 * up by object name, and reads the outcome from the effect's parameter table. It also goes the
 * other way: a parameter is set on the effect and the widgets are checked to follow it. The test
 * and the view share one effect, so neither holds a copy that could go stale. Time moves only when
 * a test advances the manual clock, and a screen pick ends only when the fake sampler is told to
 * answer.
 */
#include "Platform/Media/MediaFixture.h"
#include "Views/FakeScreenColorSampler.h"

#include "Effects/ChromaKeyEffect.h"
#include "Platform/Time/ManualClock.h"
#include "Views/Controls/ColorButton.h"
#include "Views/Controls/ElidedLabel.h"
#include "Views/Controls/EyedropperButton.h"
#include "Views/Controls/FloatSlider.h"
#include "Views/Effects/ChromaKeyControlsView.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <chrono>

using namespace tessaroy;
using namespace std::chrono_literals;

namespace {

// Members are built in the order they are declared and destroyed in reverse: the effect needs the
// clock, and the view needs both the effect and the sampler, so the view has to stay last.
class ChromaKeyControlsViewTest : public ::testing::Test {
protected:
    float value(const char* key) const { return effect->parameters->value(QString::fromLatin1(key)).value; }
    // A failed assertion here leaves only this helper; the test that called it carries on with the
    // old value.
    void set(const char* key, float newValue)
    {
        ASSERT_TRUE(effect->setParameterValue(QString::fromLatin1(key), newValue));
    }
    // Gives null unless a descendant has both this name and this type, so renaming a widget in the
    // view breaks the tests that look it up.
    template<class Widget>
    Widget* child(const char* name) const
    {
        return view.findChild<Widget*>(QString::fromLatin1(name));
    }
    // Edits a copy of the table and assigns it back whole, so the removal reaches the property as
    // one change.
    void removeParameter(const char* key)
    {
        auto table = effect->parameters.get();
        table.remove(QString::fromLatin1(key));
        effect->parameters = table;
    }

    platform::ManualClock clock;
    std::shared_ptr<effects::ChromaKeyEffect> effect = effects::makeEffect<effects::ChromaKeyEffect>(clock);
    test::FakeScreenColorSampler sampler;
    views::ChromaKeyControlsView view {effect, sampler};
};

TEST_F(ChromaKeyControlsViewTest, PresetsAndTheEyedropperRaiseTheirFloors)
{
    set("strength", 0.7f);
    set("softness", 0.1f);
    // A floor only raises: softness goes from 0.1 up to 0.2, while strength, already higher at
    // 0.7, is kept.
    child<QPushButton>("keyButtonGreen")->click();
    EXPECT_EQ(value("keyG"), 1.0f);
    EXPECT_EQ(value("strength"), 0.7f);
    EXPECT_EQ(value("softness"), 0.2f);

    set("strength", 0.4f);
    // Blue has a strength floor of its own, which lifts 0.4 to 0.55, and its key colour carries
    // half green.
    child<QPushButton>("keyButtonBlue")->click();
    EXPECT_EQ(value("keyR"), 0.0f);
    EXPECT_EQ(value("keyG"), 0.5f);
    EXPECT_EQ(value("keyB"), 1.0f);
    EXPECT_EQ(value("strength"), 0.55f);

    set("strength", 0.58f);
    // 0.58 would satisfy blue's floor but not the eyedropper's, so strength becomes 0.6 and
    // softness goes from 0.2 to 0.25. The click has to come first: it opens the pick that the next
    // line answers.
    child<views::EyedropperButton>("eyedropperButton")->click();
    sampler.answer(std::optional<QColor>(QColor::fromRgbF(0.2f, 0.4f, 0.6f)));
    // Compared with a tolerance because QColor keeps its components as 16-bit integers.
    EXPECT_NEAR(value("keyR"), 0.2f, 1e-3);
    EXPECT_EQ(value("strength"), 0.6f);
    EXPECT_EQ(value("softness"), 0.25f);
    child<views::EyedropperButton>("eyedropperButton")->click();
    // An empty answer is a pick that was given up; the key colour from the pick before it stays.
    sampler.answer(std::optional<QColor>());
    EXPECT_NEAR(value("keyR"), 0.2f, 1e-3);

    // The colour dialog keys without floors.
    set("strength", 0);
    set("softness", 0);
    child<views::ColorButton>("keyColor")->choose(QColor::fromRgbF(1, 0, 0, 0.5f));
    EXPECT_EQ(value("keyR"), 1.0f);
    EXPECT_EQ(value("strength"), 0.0f);
    EXPECT_EQ(value("softness"), 0.0f);
}

TEST_F(ChromaKeyControlsViewTest, SwitchesAndPickersReadTheirParameters)
{
    auto* matte = child<QCheckBox>("keySwitchView Matte");
    auto* loop = child<QCheckBox>("keySwitchLoop");
    set("viewMatte", 0.5f);
    // The switch turns on strictly above one half: 0.5 is off and 0.51 is on. A click writes a
    // whole 0, not the earlier value.
    EXPECT_FALSE(matte->isChecked());
    set("viewMatte", 0.51f);
    EXPECT_TRUE(matte->isChecked());
    matte->click();
    EXPECT_EQ(value("viewMatte"), 0.0f);
    // A switch without its parameter falls back to a default of its own, here on, unlike the
    // sliders below, which read 0.
    removeParameter("bgLoop");
    EXPECT_TRUE(loop->isChecked());
    set("bgFillMode", 0.9f);
    // The mode is not rounded to the nearest: 0.9 still counts as Contain, and Cover writes a full
    // 1.
    EXPECT_TRUE(child<QToolButton>("fillModeContain")->isChecked());
    child<QToolButton>("fillModeCover")->click();
    EXPECT_EQ(value("bgFillMode"), 1.0f);

    set("bgScale", 2);
    set("bgOffsetX", 0.5f);
    set("bgRotation", 45);
    set("lightWrap", 0.4f);
    // Center resets the offset alone: scale stays 2 and rotation 45. Fit then resets scale and
    // rotation as well, and light wrap comes through all three buttons untouched.
    child<QPushButton>("quickCenter")->click();
    EXPECT_EQ(value("bgOffsetX"), 0.0f);
    EXPECT_EQ(value("bgScale"), 2.0f);
    EXPECT_EQ(child<views::FloatSlider>("keySlider_bgRotation")->readoutText(), QStringLiteral("45.00"));
    child<QPushButton>("quickFit")->click();
    EXPECT_EQ(value("bgFillMode"), 0.0f);
    EXPECT_EQ(value("bgScale"), 1.0f);
    EXPECT_EQ(value("bgRotation"), 0.0f);
    child<QPushButton>("quickFill")->click();
    EXPECT_EQ(value("bgFillMode"), 1.0f);
    EXPECT_EQ(value("lightWrap"), 0.4f);

    // A parameter the effect lacks reads 0 and is never created.
    removeParameter("softness");
    auto* feather = child<views::FloatSlider>("keySlider_softness");
    EXPECT_EQ(feather->readoutText(), QStringLiteral("0.00"));
    feather->moveTo(0.5);
    EXPECT_FALSE(effect->parameters->contains(QStringLiteral("softness")));
    EXPECT_EQ(feather->readoutText(), QStringLiteral("0.00"));
}

TEST_F(ChromaKeyControlsViewTest, DraggingHoldsInteractiveModeUntilAfterTheLastRelease)
{
    auto* range = child<views::FloatSlider>("keySlider_strength");
    // The slider's own signals are emitted by hand, since moveTo() alone does not stand for a grab
    // and a release.
    Q_EMIT range->slider()->sliderPressed();
    EXPECT_TRUE(effect->isInteractive());
    range->moveTo(0.3);
    EXPECT_EQ(value("strength"), 0.3f);
    Q_EMIT range->slider()->sliderReleased();
    clock.advance(100ms);
    EXPECT_TRUE(effect->isInteractive());
    // A new grab before the end keeps interactive mode past the first release's delay.
    auto* scale = child<views::FloatSlider>("keySlider_bgScale");
    // The first release was 100 ms ago. Advancing 200 ms passes the moment its delay would have
    // run out, so an end that was still pending would show here.
    Q_EMIT scale->slider()->sliderPressed();
    clock.advance(200ms);
    EXPECT_TRUE(effect->isInteractive());
    Q_EMIT scale->slider()->sliderReleased();
    // Brackets the delay, counted from the last release: still interactive after 199 ms, over by
    // 201 ms.
    clock.advance(199ms);
    EXPECT_TRUE(effect->isInteractive());
    clock.advance(2ms);
    EXPECT_FALSE(effect->isInteractive());
}

TEST_F(ChromaKeyControlsViewTest, LoadsAndClearsABackgroundPlate)
{
    auto* clear = child<QPushButton>("keyButtonClear");
    auto* play = child<QPushButton>("keyButtonPlay");
    EXPECT_FALSE(clear->isEnabled());
    EXPECT_EQ(child<QLabel>("backgroundPreview")->text(), QStringLiteral("No Background"));
    // The button always offers the opposite of what the effect reports.
    play->click();
    EXPECT_EQ(play->text(), effect->bgIsPlaying ? QStringLiteral("Pause") : QStringLiteral("Play"));

    QTemporaryDir folder;
    const QString still = QDir(folder.path()).filePath(QStringLiteral("plate.png"));
    QImage image(64, 36, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(still));
    // Waits for the load to finish, so the checks below see its result and not a half-done state.
    QCoro::waitFor(view.loadBackground(still));
    // The name tells the kind of plate, not the file, which is called plate.png.
    EXPECT_EQ(effect->backgroundName.get(), QStringLiteral("Image"));
    EXPECT_TRUE(clear->isEnabled());
    EXPECT_EQ(child<views::ElidedLabel>("backgroundName")->fullText(), QStringLiteral("Image"));
    EXPECT_FALSE(child<QLabel>("backgroundPreview")->pixmap().isNull());
    auto* error = child<QLabel>("backgroundError");
    // The view is never shown in this test, so isVisible() would be false for every child;
    // isHidden() tells whether the label itself was hidden.
    EXPECT_TRUE(error->isHidden());

    // A file that is no picture is reported, and the plate stays.
    QCoro::waitFor(view.loadBackground(test::MediaFixture::garbage()));
    EXPECT_FALSE(error->isHidden());
    EXPECT_FALSE(error->text().isEmpty());
    EXPECT_EQ(effect->backgroundName.get(), QStringLiteral("Image"));

    clear->click();
    EXPECT_FALSE(effect->backgroundName.get());
    EXPECT_FALSE(clear->isEnabled());
}

TEST_F(ChromaKeyControlsViewTest, TheFileAndColourDialogsLeaveTheWindowUsable)
{
    view.show();
    view.uploadBackground();
    // Opening a dialog returns at once, which is what lets the test look at it while it is open.
    // Each one is closed again before the next step.
    ASSERT_TRUE(view.fileDialog());
    EXPECT_EQ(view.fileDialog()->windowModality(), Qt::NonModal);
    EXPECT_TRUE(view.fileDialog()->isVisible());
    view.fileDialog()->close();

    auto* colour = child<views::ColorButton>("keyColor");
    ASSERT_TRUE(colour);
    colour->click();
    ASSERT_TRUE(colour->dialog());
    EXPECT_EQ(colour->dialog()->windowModality(), Qt::NonModal);
    EXPECT_TRUE(colour->dialog()->isVisible());
    colour->dialog()->close();
}

} // namespace
