/*
 * Shows the manager's current mapping and turns each gesture into a call on the manager. A control
 * calls the manager, the manager's announcement requests a refresh, and refresh() rereads the
 * mapping into the controls, blocking the signals that would write it back. The four pixel fields
 * convert with the canvas size: fraction times canvas when shown, pixels divided by canvas when
 * committed. A filter on the whole application drives the hover hint and the precision mode that
 * follows Shift.
 */
#include "Views/OutputMapping/AdvancedXYWHControls.h"

#include "Platform/Ui/FontRole.h"
#include "Views/Controls/FloatSlider.h"
#include "Views/OutputMapping/PanelSectionParts.h"
#include "Views/OutputMapping/PositionLimitNote.h"
#include "Views/OutputMapping/ScrubbableValueField.h"
#include "Views/Style/TahoeDesign.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace tessaroy::views {

using output::MappingParameter;

namespace {

// The base accents. Fields and sliders take them as they are; where one colours text or an icon,
// it first goes through readableTextColor() with the widget's palette.
const QColor blue(10, 132, 255);
const QColor green(48, 209, 88);
const QColor purple(191, 90, 242);
const QColor orange(255, 149, 0);
const QColor red(255, 69, 58);
const QColor pink(255, 55, 95);
const QColor cyan(100, 210, 255);

QPushButton* actionButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setAccessibleName(text);
    button->setObjectName(QStringLiteral("transform") + text + QStringLiteral("Button"));
    button->setFont(platform::font(platform::FontRole::caption2));
    return button;
}

// The whole percent, cut rather than rounded: 99.9 % reads 99. The nudge keeps a single-precision
// 0.29 from reading 28.
QString percent(double value)
{
    const double hundredths = value * 100;
    // NaN, infinity and huge values show a dash, because converting a double outside qint64's
    // range is undefined.
    if (!std::isfinite(hundredths) || std::abs(hundredths) > 1e12)
        return QStringLiteral("–");
    // copysign() points the nudge away from zero for either sign. A single-precision 0.29 arrives
    // as about 28.9999992 hundredths, becomes 29.0000992 and is cut to 29; 0.999 becomes 99.9001
    // and is cut to 99.
    return QString::number(qint64(std::trunc(hundredths + std::copysign(1e-4, hundredths))))
        + QLatin1Char('%');
}

// Whatever is not X or W counts as vertical here, so the answer means something only for the four
// pixel parameters.
bool isHorizontal(MappingParameter parameter)
{
    return parameter == MappingParameter::positionX || parameter == MappingParameter::width;
}

bool isPosition(MappingParameter parameter)
{
    return parameter == MappingParameter::positionX || parameter == MappingParameter::positionY;
}

} // namespace

AdvancedXYWHControls::AdvancedXYWHControls(output::OutputMappingManager& manager, QWidget* parent)
    : QWidget(parent)
    , manager_(manager)
{
    setObjectName(QStringLiteral("advancedXYWHControls"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(tr("Transform"), this);
    title->setFont(platform::font(platform::FontRole::headline));
    header->addWidget(title);
    header->addStretch();
    precision_ = new QPushButton(this);
    precision_->setObjectName(QStringLiteral("precisionMode"));
    precision_->setAccessibleName(tr("Precision"));
    precision_->setCheckable(true);
    precision_->setFlat(true);
    precision_->setFont(platform::font(platform::FontRole::caption2));
    precision_->setToolTip(tr("Toggle precision mode (Shift key)"));
    // Runs when the button is toggled by hand; refresh() blocks this signal while it shows the
    // manager's mode.
    connect(precision_, &QPushButton::toggled, this, [this](bool on) { manager_.precisionMode = on; });
    header->addWidget(precision_);
    column->addLayout(header);

    auto* controls = new QVBoxLayout;
    controls->setSpacing(8);
    auto* positions = new QHBoxLayout;
    positions->setSpacing(12);
    x_ = makeField(MappingParameter::positionX, QStringLiteral("X"), blue, positions);
    y_ = makeField(MappingParameter::positionY, QStringLiteral("Y"), green, positions);
    positions->addStretch();
    controls->addLayout(positions);
    auto* sizes = new QHBoxLayout;
    sizes->setSpacing(12);
    width_ = makeField(MappingParameter::width, QStringLiteral("W"), purple, sizes);
    height_ = makeField(MappingParameter::height, QStringLiteral("H"), orange, sizes);
    aspectLock_ = new QToolButton(this);
    aspectLock_->setObjectName(QStringLiteral("aspectLock"));
    aspectLock_->setAccessibleName(tr("Lock aspect ratio"));
    aspectLock_->setToolTip(tr("Lock aspect ratio"));
    aspectLock_->setCheckable(true);
    aspectLock_->setAutoRaise(true);
    // Through the manager's toggle, so the output hears of it like of every other edit. Toggled rather
    // than clicked: assistive tools toggle without a click.
    connect(aspectLock_, &QToolButton::toggled, this, [this](bool on) {
        // The manager's call takes no target state, so it is made only when button and mapping
        // disagree; otherwise a state that already matches would be turned round.
        if (on != manager_.currentMapping->aspectRatioLocked)
            manager_.toggleAspectRatioLock();
    });
    sizes->addWidget(aspectLock_, 0, Qt::AlignBottom);
    sizes->addStretch();
    controls->addLayout(sizes);
    positionNote_ = PositionLimitNote::makeNote(QStringLiteral("transformPositionNote"));
    controls->addWidget(positionNote_);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    auto* centre = actionButton(tr("Center"), this);
    connect(
        centre, &QPushButton::clicked, this, [this] { moveByButton([this] { manager_.centerOutput(); }); });
    auto* fit = actionButton(tr("Fit"), this);
    connect(fit, &QPushButton::clicked, this, [this] { moveByButton([this] { manager_.fitToScreen(); }); });
    auto* reset = actionButton(tr("Reset"), this);
    reset->setStyleSheet(colorStyle(readableTextColor(red, reset->palette())));
    connect(
        reset, &QPushButton::clicked, this, [this] { moveByButton([this] { manager_.resetMapping(); }); });
    for (QPushButton* button : {centre, fit, reset})
        actions->addWidget(button);
    controls->addLayout(actions);

    // The slider stops at 3 though the manager takes more; a larger scale set elsewhere reads as it is.
    scale_ = new FloatSlider(0.1, 3.0, 0, this);
    scale_->setObjectName(QStringLiteral("scaleSlider"));
    scale_->setLabel(tr("Scale"), 50, true);
    scale_->setReadout(percent, 35);
    scale_->setAccessibleName(tr("Scale"));
    scale_->setAccentColor(pink);
    connect(scale_, &FloatSlider::valueChanged, this, [this](double value) { manager_.setScale(value); });
    opacity_ = new FloatSlider(0, 1, 0, this);
    opacity_->setObjectName(QStringLiteral("opacitySlider"));
    opacity_->setLabel(tr("Opacity"), 50, true);
    opacity_->setReadout(percent, 35);
    opacity_->setAccessibleName(tr("Opacity"));
    opacity_->setAccentColor(cyan);
    connect(opacity_, &FloatSlider::valueChanged, this,
        [this](double value) { manager_.setOpacity(float(value)); });
    controls->addWidget(scale_);
    controls->addWidget(opacity_);
    column->addLayout(controls);
    column->addWidget(makeHoverHint());

    // The handler only asks for a refresh and does not read the manager in the middle of its
    // announcement.
    subscriptions_ += manager_.objectWillChange.connect(this, [this] { refreshSoon_.request(); });
    // On the application rather than on this card, so that Shift is noticed whichever widget has
    // the focus, and so that the fields' enter and leave events pass through as well.
    qApp->installEventFilter(this);
    // The controls have no values from the mapping until this first call; later ones follow the
    // manager's announcements or a commit.
    refresh();
}

AdvancedXYWHControls::~AdvancedXYWHControls()
{
    // Ends the application-wide watch before the members that eventFilter() uses are destroyed.
    qApp->removeEventFilter(this);
}

// Builds a caption above a field and wires the field to the manager. The callbacks are, in order:
// a value in pixels to commit, the start of a scrub, its end, and a typed value. Only X and Y have
// something to do for the last, the note about position limits; W and H pass an empty function.
ScrubbableValueField* AdvancedXYWHControls::makeField(
    MappingParameter parameter, const QString& label, QColor accent, QHBoxLayout* row)
{
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* caption = new QLabel(label, this);
    caption->setFont(platform::font(platform::FontRole::caption));
    caption->setStyleSheet(colorStyle(secondaryTextColor(caption->palette())));
    column->addWidget(caption);
    const std::function<void(double)> typed = isPosition(parameter)
        ? std::function<void(double)>([this, parameter](double pixels) {
              PositionLimitNote::explain(positionNote_, manager_,
                  parameter == MappingParameter::positionX ? Qt::Horizontal : Qt::Vertical, pixels);
          })
        : std::function<void(double)>();
    auto* field = new ScrubbableValueField(output::displayName(parameter), 0, 0, QStringLiteral("px"), accent,
        {[this, parameter](double pixels) { commit(parameter, pixels); },
            [this, parameter] {
                // The note explains the last typed value, which a new drag makes out of date.
                positionNote_->hide();
                // The manager is given the starting value as a fraction of the canvas, not in the
                // field's pixels.
                manager_.startScrubbing(parameter, normalised(parameter));
            },
            [this] { manager_.stopScrubbing(); }, typed},
        this);
    column->addWidget(field);
    row->addLayout(column);
    return field;
}

// The hint starts hidden, and showHoverHint() sets the name before showing it, so the empty label
// is not seen.
QWidget* AdvancedXYWHControls::makeHoverHint()
{
    hoverHint_ = new QWidget(this);
    hoverHint_->setObjectName(QStringLiteral("transformHoverHint"));
    auto* row = new QHBoxLayout(hoverHint_);
    row->setContentsMargins(0, 4, 0, 0);
    hoveredName_ = new QLabel(hoverHint_);
    hoveredName_->setFont(platform::font(platform::FontRole::caption2));
    hoveredName_->setStyleSheet(colorStyle(readableTextColor(blue, hoveredName_->palette())));
    row->addWidget(hoveredName_);
    row->addStretch();
    auto* shift = new QLabel(tr("Shift = Precision"), hoverHint_);
    shift->setFont(platform::font(platform::FontRole::caption2));
    shift->setStyleSheet(colorStyle(secondaryTextColor(shift->palette())));
    row->addWidget(shift);
    hoverHint_->hide();
    return hoverHint_;
}

// Called for every Enter event in the application. An object that is not one of the four fields
// matches nothing and leaves the hint as it is.
void AdvancedXYWHControls::showHoverHint(QObject* hovered)
{
    for (const MappingParameter parameter : {MappingParameter::positionX, MappingParameter::positionY,
             MappingParameter::width, MappingParameter::height}) {
        if (hovered == field(parameter)) {
            // Remembered so that only this field's Leave hides the hint; a Leave from some other
            // object is ignored.
            hoveredField_ = hovered;
            hoveredName_->setText(tr("Hover to scrub ") + output::displayName(parameter));
            hoverHint_->show();
        }
    }
}

void AdvancedXYWHControls::hideHoverHint()
{
    hoveredField_ = nullptr;
    hoverHint_->hide();
}

// Runs the edit, then announces the mapping as it was before. The copy has to be taken first,
// since after edit() the manager holds only the new mapping. The signal is sent even when the edit
// changed nothing.
void AdvancedXYWHControls::moveByButton(const std::function<void()>& edit)
{
    const output::OutputMapping before = manager_.currentMapping;
    edit();
    Q_EMIT movedByButton(before);
}

// Null for rotation, scale and opacity, which have no pixel field, so callers with an arbitrary
// parameter must check. The switch names every case and has no default, which lets a compiler warn
// when a parameter is added.
ScrubbableValueField* AdvancedXYWHControls::field(MappingParameter parameter) const
{
    switch (parameter) {
    case MappingParameter::positionX:
        return x_;
    case MappingParameter::positionY:
        return y_;
    case MappingParameter::width:
        return width_;
    case MappingParameter::height:
        return height_;
    case MappingParameter::rotation:
    case MappingParameter::scale:
    case MappingParameter::opacity:
        break;
    }
    return nullptr;
}

// The mapping's own value for a parameter, without conversion: position and size are fractions of
// the canvas. Opacity is returned after the switch, so every path yields a value.
double AdvancedXYWHControls::normalised(MappingParameter parameter) const
{
    const output::OutputMapping& mapping = manager_.currentMapping;
    switch (parameter) {
    case MappingParameter::positionX:
        return mapping.position.x();
    case MappingParameter::positionY:
        return mapping.position.y();
    case MappingParameter::width:
        return mapping.size.width();
    case MappingParameter::height:
        return mapping.size.height();
    case MappingParameter::rotation:
        return mapping.rotation;
    case MappingParameter::scale:
        return mapping.scale;
    case MappingParameter::opacity:
        break;
    }
    return mapping.opacity;
}

// Turns a field's pixels into a fraction and passes it to the matching setter: 480 pixels on a
// canvas 1920 wide become 0.25. Every path ends in refresh(), so the field shows the value in
// force, which can differ from the one given once the manager has clamped or snapped it.
void AdvancedXYWHControls::commit(MappingParameter parameter, double pixels)
{
    const QSizeF canvas = manager_.canvasSize;
    const double across = isHorizontal(parameter) ? canvas.width() : canvas.height();
    // A canvas without pixels has nothing to convert.
    if (!(across > 0)) {
        // The negated comparison also catches a NaN size, which `across <= 0` would let through to
        // the division.
        refresh();
        return;
    }
    const double value = pixels / across;
    // An exact comparison, so confirming an unchanged value is no edit: with 0.25 stored, 480 of
    // 1920 gives 0.25 again and the manager is not called. The refresh still restores the field's
    // display.
    if (value == normalised(parameter)) {
        refresh();
        return;
    }
    switch (parameter) {
    case MappingParameter::positionX:
        manager_.setPositionX(value);
        break;
    case MappingParameter::positionY:
        manager_.setPositionY(value);
        break;
    case MappingParameter::width:
        manager_.setWidth(value);
        break;
    case MappingParameter::height:
        manager_.setHeight(value);
        break;
    case MappingParameter::rotation:
    case MappingParameter::scale:
    case MappingParameter::opacity:
        break;
    }
    refresh();
}

// Copies the manager's state into every control. Each signal blocker lives until the function
// returns and covers a control whose change signal is wired to a manager edit.
void AdvancedXYWHControls::refresh()
{
    const output::OutputMapping& mapping = manager_.currentMapping;
    const QSizeF canvas = manager_.canvasSize;
    // Ranges come before values, so that each value is set against the present canvas and not the
    // previous one. X and Y may be 0, while W and H begin at one pixel.
    x_->setRange(0, canvas.width());
    y_->setRange(0, canvas.height());
    width_->setRange(1, canvas.width());
    height_->setRange(1, canvas.height());
    x_->setValue(mapping.position.x() * canvas.width());
    y_->setValue(mapping.position.y() * canvas.height());
    width_->setValue(mapping.size.width() * canvas.width());
    height_->setValue(mapping.size.height() * canvas.height());
    x_->setActive(manager_.isScrubbingX);
    y_->setActive(manager_.isScrubbingY);
    width_->setActive(manager_.isScrubbingW);
    height_->setActive(manager_.isScrubbingH);

    const bool locked = mapping.aspectRatioLocked;
    // Without this, setChecked() would emit toggled() and run the handler meant for the user's own
    // toggles.
    const QSignalBlocker quietLock(aspectLock_);
    aspectLock_->setChecked(locked);
    const char* link = locked ? "link" : "link.slash";
    aspectLock_->setIcon(
        tintedSymbolIcon(link, locked ? readableTextColor(blue, palette()) : secondaryTextColor(palette())));
    // Records which symbol is shown, as the finished icon does not tell.
    aspectLock_->setProperty("symbolName", QString::fromLatin1(link));

    const bool precise = manager_.precisionMode;
    const QSignalBlocker quietPrecision(precision_);
    precision_->setChecked(precise);
    precision_->setText(precise ? QStringLiteral("PREC") : QStringLiteral("NORM"));
    const QColor precisionColor
        = precise ? readableTextColor(orange, palette()) : secondaryTextColor(palette());
    precision_->setIcon(tintedSymbolIcon("scope", precisionColor));
    precision_->setStyleSheet(colorStyle(precisionColor));

    // Keeps the display from becoming an edit: a scale of 4 set elsewhere must not come back to
    // the manager through a slider that ends at 3.
    const QSignalBlocker quietScale(scale_);
    scale_->setValue(mapping.scale);
    const QSignalBlocker quietOpacity(opacity_);
    opacity_->setValue(mapping.opacity);
}

void AdvancedXYWHControls::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without this the painter's default pen would draw an outline round the ground.
    painter.setPen(Qt::NoPen);
    // The thinnest material of the window's kind: a light veil on a light window, so the card's texts,
    // made readable on the window, stay readable on it.
    const bool lightWindow = palette().color(QPalette::Window).lightnessF() >= 0.5;
    painter.setBrush(lightWindow ? TahoeDesign::withOpacity(Qt::white, 0.55)
                                 : TahoeDesign::fill(TahoeDesign::Material::ultraThin));
    painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
}

// Only observes: the base class returns false, so every event goes on to its receiver.
bool AdvancedXYWHControls::eventFilter(QObject* watched, QEvent* event)
{
    // The hint follows the pointer over the four pixel fields; the fields' children have enter and
    // leave events of their own, which change nothing.
    if (event->type() == QEvent::Enter)
        showHoverHint(watched);
    else if (event->type() == QEvent::Leave && watched == hoveredField_)
        hideHoverHint();
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The Shift key's own events say by their type what it is now; others by their modifiers.
        const bool shift = key->key() == Qt::Key_Shift ? event->type() == QEvent::KeyPress
                                                       : key->modifiers().testFlag(Qt::ShiftModifier);
        // Acts on changes alone, since one key press can pass the filter several times on its way
        // through window and widgets. It also lets a mode chosen with the button survive ordinary
        // typing: a key without Shift leaves the state false as before, and the manager is not
        // called.
        if (shift != shiftPressed_) {
            shiftPressed_ = shift;
            manager_.setPrecisionMode(shift);
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tessaroy::views
