/*
 * Builds the controls for one chroma-key effect and keeps them in step with it. Edits of
 * parameters pass through safeSet, which writes to the effect by key, while clearing, playing and
 * pausing call the effect directly. In the other direction, the effect's change signal runs
 * showValues, which redraws the controls from what the effect holds. The effect is thus the one
 * source of truth, and the widgets only mirror it. Loading a plate is a coroutine that may finish
 * after the view is gone.
 */
#include "Views/Effects/ChromaKeyControlsView.h"

#include "Platform/Ui/SymbolIcon.h"
#include "Views/Controls/ColorButton.h"
#include "Views/Controls/ElidedLabel.h"
#include "Views/Controls/EyedropperButton.h"
#include "Views/Controls/FloatSlider.h"
#include "Views/Hub/HubLabel.h"
#include "Views/Style/TahoeDesign.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

QPushButton* smallButton(const QString& text, const char* symbol = nullptr)
{
    auto* button = new QPushButton(text);
    // The name is fixed from the text at creation. The play button therefore keeps its first name
    // when showValues switches its text to "Pause".
    button->setObjectName(QStringLiteral("keyButton") + text);
    button->setFont(platform::font(platform::FontRole::caption));
    if (symbol)
        button->setIcon(platform::SymbolIcon::icon(symbol));
    return button;
}

QCheckBox* smallSwitch(const QString& text)
{
    auto* box = new QCheckBox(text);
    box->setObjectName(QStringLiteral("keySwitch") + text);
    box->setFont(platform::font(platform::FontRole::caption));
    return box;
}

// On/off parameters read as on above one half.
bool isOn(float value)
{
    return value > 0.5f;
}

} // namespace

// The effect is moved into effect_, so the body must use the member and not the parameter. Widgets
// made here have no parent yet; they get one when their layouts are attached.
ChromaKeyControlsView::ChromaKeyControlsView(std::shared_ptr<effects::ChromaKeyEffect> effect,
    platform::ScreenColorSampler& colorSampler, QWidget* parent)
    : QWidget(parent)
    , effect_(std::move(effect))
    , keyColor_(new ColorButton(false))
    , viewMatte_(smallSwitch(tr("View Matte")))
    , preview_(new QLabel)
    , clear_(smallButton(tr("Clear"), "trash"))
    , play_(smallButton(tr("Play"), "play.fill"))
    , loop_(smallSwitch(tr("Loop")))
    , fillMode_(new QButtonGroup(this))
    , backgroundName_(new ElidedLabel(Qt::ElideMiddle))
    , backgroundError_(HubLabel::make({}, platform::FontRole::caption2, HubLabel::Colour::secondary))
{
    setObjectName(QStringLiteral("chromaKeyControls"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* keyRow = new QHBoxLayout;
    keyRow->setSpacing(12);
    keyRow->setContentsMargins(12, 0, 12, 0);
    keyColor_->setObjectName(QStringLiteral("keyColor"));
    keyColor_->setFixedSize(44, 22);
    // A colour from the dialog changes only the key colour. The eyedropper and the presets below
    // also raise the keying amounts.
    connect(keyColor_, &ColorButton::colorChosen, this, &ChromaKeyControlsView::setKeyColor);
    keyRow->addWidget(keyColor_);
    auto* eyedropper = new EyedropperButton(colorSampler, tr("Eyedropper"), tr("Pick color from screen"));
    connect(eyedropper, &EyedropperButton::colorPicked, this, &ChromaKeyControlsView::applyPickedColor);
    keyRow->addWidget(eyedropper);
    QPushButton* green = smallButton(tr("Green"));
    connect(green, &QPushButton::clicked, this, [this] { setKeyPreset(0, 1, 0); });
    keyRow->addWidget(green);
    QPushButton* blue = smallButton(tr("Blue"));
    connect(blue, &QPushButton::clicked, this, [this] { setKeyPreset(0, 0.5f, 1); });
    keyRow->addWidget(blue);
    connect(viewMatte_, &QCheckBox::toggled, this,
        [this](bool on) { safeSet(QStringLiteral("viewMatte"), on ? 1 : 0); });
    keyRow->addWidget(viewMatte_);
    column->addLayout(keyRow);

    auto* keying = new QGroupBox(tr("Keying"));
    auto* keyingColumn = new QVBoxLayout(keying);
    keyingColumn->setContentsMargins(10, 10, 10, 10);
    keyingColumn->setSpacing(8);
    keyingColumn->addWidget(interactiveSlider(QStringLiteral("Range"), "strength", 0, 1, 0.01));
    keyingColumn->addWidget(interactiveSlider(QStringLiteral("Feather"), "softness", 0, 1, 0.01));
    column->addWidget(keying);

    auto* background = new QGroupBox(tr("Background"));
    auto* backgroundColumn = new QVBoxLayout(background);
    backgroundColumn->setContentsMargins(10, 10, 10, 10);
    backgroundColumn->setSpacing(10);
    auto* plateRow = new QHBoxLayout;
    plateRow->setSpacing(12);
    preview_->setObjectName(QStringLiteral("backgroundPreview"));
    preview_->setFixedSize(128, 72);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setFont(platform::font(platform::FontRole::caption2));
    // The two arguments are placed by number, not by order of appearance: the text colour is %1
    // and the border %2. The border needs HexArgb because the plain colour name would drop its
    // opacity.
    preview_->setStyleSheet(
        QStringLiteral(
            "QLabel { background: rgba(0, 0, 0, 20); border: 1px solid %2; border-radius: 6px; color: %1; }")
            .arg(HubLabel::secondaryColour().name(),
                TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.3).name(QColor::HexArgb)));
    plateRow->addWidget(preview_, 0, Qt::AlignTop);

    auto* plateControls = new QVBoxLayout;
    plateControls->setSpacing(6);
    auto* fileRow = new QHBoxLayout;
    QPushButton* upload = smallButton(tr("Upload"), "square.and.arrow.up");
    upload->setDefault(true);
    connect(upload, &QPushButton::clicked, this, &ChromaKeyControlsView::uploadBackground);
    fileRow->addWidget(upload);
    connect(clear_, &QPushButton::clicked, this, [this] { effect_->clearBackground(); });
    fileRow->addWidget(clear_);
    fileRow->addStretch();
    plateControls->addLayout(fileRow);
    auto* playRow = new QHBoxLayout;
    // Decides from the effect's state at the moment of the click, not from the text on the button.
    connect(play_, &QPushButton::clicked, this, [this] {
        if (effect_->bgIsPlaying)
            effect_->pauseBackgroundVideo();
        else
            effect_->playBackgroundVideo();
    });
    playRow->addWidget(play_);
    connect(
        loop_, &QCheckBox::toggled, this, [this](bool on) { safeSet(QStringLiteral("bgLoop"), on ? 1 : 0); });
    playRow->addWidget(loop_);
    playRow->addStretch();
    plateControls->addLayout(playRow);
    auto* fillRow = new QHBoxLayout;
    fillRow->addWidget(HubLabel::make(tr("Fill"), platform::FontRole::caption2, HubLabel::Colour::secondary));
    for (const auto& [text, mode] : {std::pair {tr("Contain"), 0}, std::pair {tr("Cover"), 1}}) {
        auto* segment = new QToolButton;
        segment->setObjectName(QStringLiteral("fillMode") + text);
        segment->setText(text);
        segment->setCheckable(true);
        // The button id is the very number stored in "bgFillMode", 0 for "Contain" and 1 for
        // "Cover"; showValues finds the button again by it.
        fillMode_->addButton(segment, mode);
        fillRow->addWidget(segment);
    }
    // idClicked is sent for user clicks only, so showValues can check a segment without writing
    // the parameter back.
    connect(fillMode_, &QButtonGroup::idClicked, this,
        [this](int mode) { safeSet(QStringLiteral("bgFillMode"), float(mode)); });
    fillRow->addStretch();
    plateControls->addLayout(fillRow);
    auto* quickRow = new QHBoxLayout;
    const std::tuple<QString, const char*, void (ChromaKeyControlsView::*)()> quick[]
        = {{tr("Fit"), "arrow.up.left.and.arrow.down.right", &ChromaKeyControlsView::quickFitContain},
            {tr("Fill"), "arrow.down.right.and.arrow.up.left", &ChromaKeyControlsView::quickFillCover},
            {tr("Center"), "circle", &ChromaKeyControlsView::quickCenter}};
    for (const auto& [text, symbol, action] : quick) {
        QPushButton* button = smallButton(text, symbol);
        // Replaces the name given by smallButton, so the quick placements have names of their own.
        button->setObjectName(QStringLiteral("quick") + text);
        connect(button, &QPushButton::clicked, this, action);
        quickRow->addWidget(button);
    }
    quickRow->addStretch();
    plateControls->addLayout(quickRow);
    backgroundName_->setObjectName(QStringLiteral("backgroundName"));
    backgroundName_->setFont(platform::font(platform::FontRole::caption2));
    backgroundName_->setMaximumWidth(260);
    plateControls->addWidget(backgroundName_);
    backgroundError_->setObjectName(QStringLiteral("backgroundError"));
    backgroundError_->setWordWrap(true);
    backgroundError_->hide();
    plateControls->addWidget(backgroundError_);
    plateRow->addLayout(plateControls, 1);
    backgroundColumn->addLayout(plateRow);

    backgroundColumn->addWidget(interactiveSlider(QStringLiteral("Scale"), "bgScale", 0.1, 4, 0.01));
    auto* positionRow = new QHBoxLayout;
    positionRow->setSpacing(12);
    positionRow->addWidget(interactiveSlider(QStringLiteral("Pos X"), "bgOffsetX", -1, 1, 0.01));
    positionRow->addWidget(interactiveSlider(QStringLiteral("Pos Y"), "bgOffsetY", -1, 1, 0.01));
    backgroundColumn->addLayout(positionRow);
    backgroundColumn->addWidget(interactiveSlider(QStringLiteral("Rotation"), "bgRotation", -180, 180, 1));
    backgroundColumn->addWidget(interactiveSlider(QStringLiteral("Light Wrap"), "lightWrap", 0, 1, 0.01));
    column->addWidget(background);

    // subscriptions_ is the last member and so is destroyed first, which ends the calls to
    // showValues before effect_ is released.
    subscriptions_ += effect_->changed.connect(this, [this] { showValues(); });
    // The first fill has to wait until the sliders are registered, the fill mode buttons exist and
    // the labels sit in the layout. Otherwise making the name label visible could open it as a
    // window.
    showValues();
}

// Makes a slider bound to one parameter: each value change is written under `key`, and a drag is
// bracketed by the start and end of interactive mode. The range limits only the slider, since
// safeSet does not clamp.
FloatSlider* ChromaKeyControlsView::interactiveSlider(
    const QString& label, const char* key, double minimum, double maximum, double step)
{
    auto* slider = new FloatSlider(minimum, maximum, step);
    const QString parameterKey = QString::fromLatin1(key);
    slider->setObjectName(QStringLiteral("keySlider_") + parameterKey);
    slider->setLabel(label, 70, true);
    slider->setReadout("%.2f", 44);
    connect(slider, &FloatSlider::valueChanged, this,
        [this, parameterKey](double value) { safeSet(parameterKey, float(value)); });
    // A new grab cancels the end of interactive mode that an earlier release scheduled.
    connect(slider, &FloatSlider::dragStarted, this, [this] { effect_->beginInteractive(); });
    connect(slider, &FloatSlider::dragEnded, this, [this] { effect_->endInteractive(0.2); });
    // Registers the slider for showValues; one left out would not follow changes made elsewhere,
    // such as by a preset or a quick placement.
    sliders_.emplace_back(slider, parameterKey);
    return slider;
}

// Copies the effect's state into the controls. It runs at construction, after each change the
// effect reports, and when safeSet is refused, so it must not write parameters itself.
void ChromaKeyControlsView::showValues()
{
    // If the colour parameters are missing, the button shows pure green (0, 1, 0).
    keyColor_->setColor(QColor::fromRgbF(value(QStringLiteral("keyR"), 0), value(QStringLiteral("keyG"), 1),
        value(QStringLiteral("keyB"), 0)));
    {
        // setChecked emits toggled when the state changes, and toggled is connected to safeSet.
        // Without the blockers a refresh would write back to the effect: a stored 0.7 would show
        // as on and be overwritten with 1.
        const QSignalBlocker blockMatte(viewMatte_);
        viewMatte_->setChecked(isOn(value(QStringLiteral("viewMatte"), 0)));
        const QSignalBlocker blockLoop(loop_);
        loop_->setChecked(isOn(value(QStringLiteral("bgLoop"), 1)));
    }
    for (const auto& [slider, key] : sliders_)
        slider->setValue(value(key, 0));
    // The fraction is dropped, not rounded: 0.9 is still "Contain".
    const int mode = int(value(QStringLiteral("bgFillMode"), 0)) == 1 ? 1 : 0;
    // Checking one button of the exclusive group unchecks the other. Only a whole part of 1
    // selects "Cover": 1.7 gives 1, while 2 falls back to 0, "Contain".
    fillMode_->button(mode)->setChecked(true);

    const QImage& image = effect_->backgroundPreview.get();
    if (image.isNull()) {
        preview_->setPixmap({});
        preview_->setText(tr("No Background"));
    } else {
        // Fits the whole image into the 128 by 72 label without distortion: 1920 by 1080 fills it,
        // and a square image becomes 72 by 72. Setting a pixmap also removes the "No Background"
        // text, as a QLabel shows one or the other.
        preview_->setPixmap(QPixmap::fromImage(
            image.scaled(preview_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    const auto& name = effect_->backgroundName.get();
    // The presence of a name, not of a preview image, decides whether there is a plate to clear.
    clear_->setEnabled(name.has_value());
    backgroundName_->setVisible(name.has_value());
    backgroundName_->setFullText(name.value_or(QString()));
    const bool playing = effect_->bgIsPlaying;
    play_->setText(playing ? tr("Pause") : tr("Play"));
    play_->setIcon(platform::SymbolIcon::icon(playing ? "pause.fill" : "play.fill"));
}

float ChromaKeyControlsView::value(const QString& key, float missing) const
{
    const auto& parameters = effect_->parameters.get();
    const auto found = parameters.constFind(key);
    return found == parameters.cend() ? missing : found->value;
}

void ChromaKeyControlsView::safeSet(const QString& key, float newValue)
{
    if (!effect_->setParameterValue(key, newValue)) {
        // Nothing stored: the control goes back to what the effect holds.
        showValues();
    }
}

void ChromaKeyControlsView::setKeyColor(const QColor& color)
{
    // Converts colours held in another form, such as HSV, to RGB before the components are read.
    const QColor srgb = color.toRgb();
    setKeyComponents(float(srgb.redF()), float(srgb.greenF()), float(srgb.blueF()));
}

// Makes three separate writes, so the effect briefly holds a mix of the old and new colour. Each
// write stands alone: if one is refused, the others are still attempted.
void ChromaKeyControlsView::setKeyComponents(float red, float green, float blue)
{
    safeSet(QStringLiteral("keyR"), red);
    safeSet(QStringLiteral("keyG"), green);
    safeSet(QStringLiteral("keyB"), blue);
}

void ChromaKeyControlsView::setKeyPreset(float red, float green, float blue)
{
    setKeyComponents(red, green, blue);
    raiseFloors(0.55f, 0.2f);
}

void ChromaKeyControlsView::applyPickedColor(const QColor& color)
{
    setKeyColor(color);
    raiseFloors(0.6f, 0.25f);
}

void ChromaKeyControlsView::raiseFloors(float strength, float softness)
{
    // A floor raises a lower amount and never lowers a higher one.
    if (value(QStringLiteral("strength"), 0) < strength)
        safeSet(QStringLiteral("strength"), strength);
    // Each amount is tested by itself, so one may be raised while the other stays. A missing
    // parameter reads as 0 and is attempted, but safeSet does not create it.
    if (value(QStringLiteral("softness"), 0) < softness)
        safeSet(QStringLiteral("softness"), softness);
}

void ChromaKeyControlsView::quickFitContain()
{
    quickPlace(0);
}

void ChromaKeyControlsView::quickFillCover()
{
    quickPlace(1);
}

// Resets the whole placement, so the result does not depend on earlier scale, position or rotation
// changes. The two quick fits differ only in the mode passed: 0 or 1.
void ChromaKeyControlsView::quickPlace(float fillMode)
{
    for (const auto& [key, newValue] : {std::pair {"bgFillMode", fillMode}, {"bgScale", 1.0f},
             {"bgOffsetX", 0.0f}, {"bgOffsetY", 0.0f}, {"bgRotation", 0.0f}})
        safeSet(QString::fromLatin1(key), newValue);
}

// Moves the plate back to the middle and leaves its scale, rotation and fill mode as they are,
// unlike quickPlace.
void ChromaKeyControlsView::quickCenter()
{
    safeSet(QStringLiteral("bgOffsetX"), 0);
    safeSet(QStringLiteral("bgOffsetY"), 0);
}

void ChromaKeyControlsView::uploadBackground()
{
    // One dialog at a time: a second request brings the open one to the front.
    if (fileDialog_) {
        fileDialog_->raise();
        return;
    }
    // Not modal, so the program keeps running while a file is chosen.
    fileDialog_ = new QFileDialog(window(), tr("Choose a Background"));
    // Closing deletes the dialog, which resets the QPointer fileDialog_ to null, so the next
    // request makes a new one.
    fileDialog_->setAttribute(Qt::WA_DeleteOnClose);
    fileDialog_->setFileMode(QFileDialog::ExistingFile);
    fileDialog_->setNameFilters(
        {tr("Images and movies (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.webp *.heic "
            "*.mp4 *.mov *.m4v *.avi *.mkv *.webm *.hevc)"),
            tr("All files (*)")});
    connect(
        fileDialog_, &QFileDialog::fileSelected, this, [this](const QString& path) { loadBackground(path); });
    // open() would make it window-modal.
    fileDialog_->setWindowModality(Qt::NonModal);
    fileDialog_->show();
}

// The path is taken by value because the coroutine can be suspended after the caller's string is
// gone. Only the error label is set here; the preview and name are filled by showValues.
QCoro::Task<> ChromaKeyControlsView::loadBackground(QString path)
{
    if (path.isEmpty())
        co_return;
    // The view may be destroyed while the load is awaited. The guarded pointer reveals that
    // afterwards, and the local shared pointer keeps the effect alive until the load has ended.
    const QPointer<ChromaKeyControlsView> self = this;
    const std::shared_ptr<effects::ChromaKeyEffect> effect = effect_;
    const auto loaded = co_await effect->setBackground(QUrl::fromLocalFile(path));
    // The view is tested first, since every member access below needs it. A superseded load leaves
    // the error label untouched.
    if (!self || (!loaded && loaded.error() == effects::ChromaKeyBackgroundError::superseded))
        co_return;
    if (loaded) {
        backgroundError_->hide();
        co_return;
    }
    const std::string_view text = effects::chromaKeyBackgroundErrorText(loaded.error());
    // The length is passed explicitly because a string_view need not end in a null character.
    backgroundError_->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    backgroundError_->show();
}

} // namespace tessaroy::views
