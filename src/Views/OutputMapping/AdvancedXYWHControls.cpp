#include "Views/OutputMapping/AdvancedXYWHControls.h"

#include "Views/Controls/FloatSlider.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace tessaroy::views {

using output::MappingParameter;

namespace {

QPushButton* actionButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setAccessibleName(text);
    button->setObjectName(QStringLiteral("transform") + text + QStringLiteral("Button"));
    return button;
}

QString percent(double value)
{
    return QString::number(qRound(value * 100)) + QLatin1Char('%');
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
    header->addWidget(title);
    header->addStretch();
    aspectLock_ = new QCheckBox(tr("Lock Aspect Ratio"), this);
    aspectLock_->setObjectName(QStringLiteral("aspectLock"));
    aspectLock_->setAccessibleName(aspectLock_->text());
    // Through the manager's toggle, so the output hears of it like of every other edit. Toggled rather
    // than clicked: assistive tools toggle without a click.
    connect(aspectLock_, &QCheckBox::toggled, this, [this](bool on) {
        if (on != manager_.currentMapping->aspectRatioLocked)
            manager_.toggleAspectRatioLock();
    });
    header->addWidget(aspectLock_);
    precision_ = new QPushButton(tr("Precision"), this);
    precision_->setObjectName(QStringLiteral("precisionMode"));
    precision_->setAccessibleName(precision_->text());
    precision_->setCheckable(true);
    precision_->setToolTip(tr("Fine adjustment; hold Shift"));
    connect(precision_, &QPushButton::toggled, this, [this](bool on) { manager_.precisionMode = on; });
    header->addWidget(precision_);
    column->addLayout(header);

    auto* fields = new QGridLayout;
    x_ = makeField(MappingParameter::positionX, QStringLiteral("X"));
    y_ = makeField(MappingParameter::positionY, QStringLiteral("Y"));
    width_ = makeField(MappingParameter::width, QStringLiteral("W"));
    height_ = makeField(MappingParameter::height, QStringLiteral("H"));
    const std::pair<QString, QDoubleSpinBox*> cells[] = {{QStringLiteral("X"), x_}, {QStringLiteral("Y"), y_},
        {QStringLiteral("W"), width_}, {QStringLiteral("H"), height_}};
    int index = 0;
    for (const auto& [label, field] : cells) {
        fields->addWidget(new QLabel(label, this), index / 2, (index % 2) * 2);
        fields->addWidget(field, index / 2, (index % 2) * 2 + 1);
        ++index;
    }
    column->addLayout(fields);

    auto* actions = new QHBoxLayout;
    auto* centre = actionButton(tr("Center"), this);
    connect(centre, &QPushButton::clicked, this, [this] { manager_.centerOutput(); });
    auto* fit = actionButton(tr("Fit"), this);
    connect(fit, &QPushButton::clicked, this, [this] { manager_.fitToScreen(); });
    auto* reset = actionButton(tr("Reset"), this);
    connect(reset, &QPushButton::clicked, this, [this] { manager_.resetMapping(); });
    for (QPushButton* button : {centre, fit, reset})
        actions->addWidget(button);
    column->addLayout(actions);

    scale_ = new FloatSlider(0.1, 5.0, 0.01, this);
    scale_->setObjectName(QStringLiteral("scaleSlider"));
    scale_->setLabel(tr("Scale"), 56);
    scale_->setReadout(percent, 44);
    scale_->setAccessibleName(tr("Scale"));
    connect(scale_, &FloatSlider::valueChanged, this, [this](double value) { manager_.setScale(value); });
    opacity_ = new FloatSlider(0, 1, 0.01, this);
    opacity_->setObjectName(QStringLiteral("opacitySlider"));
    opacity_->setLabel(tr("Opacity"), 56);
    opacity_->setReadout(percent, 44);
    opacity_->setAccessibleName(tr("Opacity"));
    connect(opacity_, &FloatSlider::valueChanged, this,
        [this](double value) { manager_.setOpacity(float(value)); });
    column->addWidget(scale_);
    column->addWidget(opacity_);

    subscriptions_ += manager_.objectWillChange.connect(this, [this] { refreshSoon_.request(); });
    qApp->installEventFilter(this);
    refresh();
}

AdvancedXYWHControls::~AdvancedXYWHControls()
{
    qApp->removeEventFilter(this);
}

QDoubleSpinBox* AdvancedXYWHControls::makeField(MappingParameter parameter, const QString& label)
{
    auto* field = new QDoubleSpinBox(this);
    field->setObjectName(QStringLiteral("field") + label);
    field->setAccessibleName(label);
    field->setToolTip(output::displayName(parameter));
    field->setDecimals(0);
    field->setRange(-100000, 100000);
    field->setKeyboardTracking(false);
    connect(field, &QDoubleSpinBox::editingFinished, this, [this, parameter] { commit(parameter); });
    return field;
}

QDoubleSpinBox* AdvancedXYWHControls::field(MappingParameter parameter) const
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

void AdvancedXYWHControls::commit(MappingParameter parameter)
{
    const QSizeF canvas = manager_.canvasSize;
    const double pixels = field(parameter)->value();
    const double across = parameter == MappingParameter::positionX || parameter == MappingParameter::width
        ? canvas.width()
        : canvas.height();
    // A zero canvas has no pixels to convert; a width or height of 0 or less is no size.
    const bool isSize = parameter == MappingParameter::width || parameter == MappingParameter::height;
    if (across <= 0 || (isSize && pixels <= 0)) {
        refresh();
        return;
    }
    const double value = pixels / across;
    switch (parameter) {
    case MappingParameter::positionX:
        if (value != manager_.currentMapping->position.x())
            manager_.setPositionX(value);
        break;
    case MappingParameter::positionY:
        if (value != manager_.currentMapping->position.y())
            manager_.setPositionY(value);
        break;
    case MappingParameter::width:
        if (value != manager_.currentMapping->size.width())
            manager_.setWidth(value);
        break;
    case MappingParameter::height:
        if (value != manager_.currentMapping->size.height())
            manager_.setHeight(value);
        break;
    case MappingParameter::rotation:
    case MappingParameter::scale:
    case MappingParameter::opacity:
        break;
    }
    refresh();
}

void AdvancedXYWHControls::refresh()
{
    const output::OutputMapping& mapping = manager_.currentMapping;
    const QSizeF canvas = manager_.canvasSize;
    const std::pair<QDoubleSpinBox*, double> values[] = {
        {x_, mapping.position.x() * canvas.width()},
        {y_, mapping.position.y() * canvas.height()},
        {width_, mapping.size.width() * canvas.width()},
        {height_, mapping.size.height() * canvas.height()},
    };
    for (const auto& [field, value] : values) {
        if (field->hasFocus() && field->value() != std::round(value))
            continue;
        const QSignalBlocker quiet(field);
        field->setValue(std::isfinite(value) ? value : 0);
    }
    const QSignalBlocker quietLock(aspectLock_);
    aspectLock_->setChecked(mapping.aspectRatioLocked);
    const QSignalBlocker quietPrecision(precision_);
    precision_->setChecked(manager_.precisionMode);
    const QSignalBlocker quietScale(scale_);
    scale_->setValue(mapping.scale);
    const QSignalBlocker quietOpacity(opacity_);
    opacity_->setValue(mapping.opacity);
}

bool AdvancedXYWHControls::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The Shift key's own events say by their type what it is now; others by their modifiers.
        const bool shift = key->key() == Qt::Key_Shift ? event->type() == QEvent::KeyPress
                                                       : key->modifiers().testFlag(Qt::ShiftModifier);
        if (shift != shiftPressed_) {
            shiftPressed_ = shift;
            manager_.setPrecisionMode(shift);
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tessaroy::views
