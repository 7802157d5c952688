/*
 * Lets the user type the output's position and size in canvas pixels, while the manager holds them
 * as fractions of the canvas. A finished edit is parsed, divided by the canvas side and handed to
 * the manager; its change signal then requests a refresh that writes the resulting pixels back
 * into the fields. Text still being typed is left alone by that refresh. The size buttons and the
 * aspect lock act on the manager directly and return by the same path.
 */
#include "Views/OutputMapping/PanelPositionSize.h"

#include "Platform/Ui/FontRole.h"
#include "Views/OutputMapping/PanelSectionParts.h"
#include "Views/OutputMapping/PositionLimitNote.h"
#include "Views/Style/TahoeDesign.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace tessaroy::views {

PanelPositionSize::PanelPositionSize(output::OutputMappingManager& mappingManager, QWidget* parent)
    : QWidget(parent)
    , mappingManager_(mappingManager)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->addWidget(panelSectionTitle(tr("Position & Size")));
    header->addStretch();
    lock_ = new QToolButton;
    lock_->setObjectName(QStringLiteral("panelAspectLock"));
    lock_->setCheckable(true);
    lock_->setToolTip(tr("Lock Aspect Ratio"));
    lock_->setAccessibleName(tr("Lock Aspect Ratio"));
    // Toggled, not clicked: an assistive tool's toggle action flips the button without a click.
    connect(lock_, &QToolButton::toggled, this, [this](bool on) {
        // refresh also sets the button and so emits this signal. The states already agree then,
        // and the comparison keeps the lock from being toggled back.
        if (on != mappingManager_.currentMapping->aspectRatioLocked)
            mappingManager_.toggleAspectRatioLock();
    });
    header->addWidget(lock_);
    column->addLayout(header);

    auto* fields = new QGridLayout;
    // Each pair takes two grid columns, the caption and then its field, so the second pair of a
    // row starts at column 2.
    const auto place = [fields](int row, int column, const QString& caption, QLineEdit* field) {
        auto* label = new QLabel(caption);
        label->setFixedWidth(20);
        fields->addWidget(label, row, column);
        fields->addWidget(field, row, column + 1);
    };
    x_ = makeField(tr("X"), &PanelPositionSize::commitX);
    y_ = makeField(tr("Y"), &PanelPositionSize::commitY);
    width_ = makeField(tr("Width"), &PanelPositionSize::commitWidth);
    height_ = makeField(tr("Height"), &PanelPositionSize::commitHeight);
    place(0, 0, tr("X:"), x_);
    place(0, 2, tr("Y:"), y_);
    place(1, 0, tr("W:"), width_);
    place(1, 2, tr("H:"), height_);
    column->addLayout(fields);
    positionNote_ = PositionLimitNote::makeNote(QStringLiteral("panelPositionNote"));
    column->addWidget(positionNote_);

    auto* presets = new QHBoxLayout;
    presets->setSpacing(4);
    // One fraction serves both sides, whatever the lock says, so the requested size has the
    // canvas's own shape: 50% of a 1920 by 1080 canvas is 960 by 540.
    for (const auto& [label, fraction] :
        {std::pair {"25%", 0.25}, {"50%", 0.5}, {"75%", 0.75}, {"100%", 1.0}}) {
        auto* button = panelButton(QString::fromLatin1(label), QStringLiteral("panelSizePreset"));
        button->setAccessibleName(tr("Size %1").arg(QString::fromLatin1(label)));
        button->setFlat(true);
        button->setFont(platform::font(platform::FontRole::caption));
        button->setStyleSheet(
            colorStyle(readableTextColor(TahoeDesign::SystemColors::blue, button->palette())));
        connect(button, &QPushButton::clicked, this,
            [this, fraction] { mappingManager_.setSize(QSizeF(fraction, fraction)); });
        presets->addWidget(button);
        sizePresets_.append(button);
    }
    presets->addStretch();
    column->addLayout(presets);

    subscriptions_ += mappingManager_.objectWillChange.connect(this, [this] { refreshSoon_.request(); });
    refresh();
}

// Wires a field to the member function that takes its number. One handler thus serves all four
// fields, and parsing lives in one place.
QLineEdit* PanelPositionSize::makeField(const QString& title, void (PanelPositionSize::*commit)(double))
{
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("panelField") + title);
    field->setAccessibleName(title);
    field->setPlaceholderText(title);
    // Two to a row must fit the panel's fixed width.
    field->setMinimumWidth(60);
    connect(field, &QLineEdit::editingFinished, this, [this, field, commit] {
        bool parsed = false;
        // Reads with the default locale, the same one refresh writes with, so a decimal comma
        // shown in a field is understood when it comes back. Empty or unreadable text, infinity
        // and NaN commit nothing.
        const double value = QLocale().toDouble(field->text().trimmed(), &parsed);
        if (parsed && std::isfinite(value))
            (this->*commit)(value);
        // Return finishes the edit but leaves the focus in the field. While it counted as
        // modified, refresh would skip it and the typed text would stay.
        field->setModified(false);
        // Requested even when nothing was committed, since a rejected entry brings no change from
        // the manager and the old number still has to return.
        refreshSoon_.request();
    });
    return field;
}

// On a canvas 1920 wide, 480 becomes 0.25. The vertical fraction is passed through as it stands,
// so only one axis moves.
void PanelPositionSize::commitX(double pixels)
{
    mappingManager_.setPosition(
        QPointF(pixels / mappingManager_.canvasSize->width(), mappingManager_.currentMapping->position.y()));
    // Called after the move, so the note can weigh the pixels asked for against the position the
    // manager now holds.
    PositionLimitNote::explain(positionNote_, mappingManager_, Qt::Horizontal, pixels);
}

void PanelPositionSize::commitY(double pixels)
{
    mappingManager_.setPosition(
        QPointF(mappingManager_.currentMapping->position.x(), pixels / mappingManager_.canvasSize->height()));
    PositionLimitNote::explain(positionNote_, mappingManager_, Qt::Vertical, pixels);
}

void PanelPositionSize::commitWidth(double pixels)
{
    commitSide(Qt::Horizontal, pixels);
}

void PanelPositionSize::commitHeight(double pixels)
{
    commitSide(Qt::Vertical, pixels);
}

void PanelPositionSize::commitSide(Qt::Orientation side, double pixels)
{
    // The other side follows the ratio from before the edit while the aspect is locked.
    const output::OutputMapping& mapping = mappingManager_.currentMapping;
    const bool horizontal = side == Qt::Horizontal;
    // The typed pixels as a fraction of the canvas along the edited side.
    const double given
        = pixels / (horizontal ? mappingManager_.canvasSize->width() : mappingManager_.canvasSize->height());
    const double mine = horizontal ? mapping.size.width() : mapping.size.height();
    const double other = horizontal ? mapping.size.height() : mapping.size.width();
    // With a size of 0.5 by 0.25 on a 1920 by 1080 canvas, a typed width of 1440 gives 0.75.
    // Locked, the height becomes 0.75 × (0.25 / 0.5) = 0.375, or 405 pixels; unlocked it stays
    // 0.25. Keeping the ratio of the fractions also keeps the ratio in pixels, since the canvas is
    // the same for both.
    const double follower = mapping.aspectRatioLocked ? given * (other / mine) : other;
    // Puts the edited side and the other one back into width and height order.
    mappingManager_.setSize(horizontal ? QSizeF(given, follower) : QSizeF(follower, given));
}

void PanelPositionSize::refresh()
{
    const QLocale locale;
    const QPointF position = mappingManager_.pixelPosition();
    const QSizeF size = mappingManager_.pixelSize();
    const std::pair<QLineEdit*, double> shown[]
        = {{x_, position.x()}, {y_, position.y()}, {width_, size.width()}, {height_, size.height()}};
    // A field is skipped only while it has the focus and holds unsaved typing; one merely clicked
    // into still follows the manager. setText clears the modified mark, so text written here does
    // not count as typing. Ten significant digits show 480 as it is and a third of 100 as
    // 33.33333333.
    for (const auto& [field, value] : shown)
        if (!field->hasFocus() || !field->isModified())
            field->setText(locale.toString(value, 'g', 10));
    const bool locked = mappingManager_.currentMapping->aspectRatioLocked;
    // May emit toggled; the handler finds the manager already in that state and does nothing.
    lock_->setChecked(locked);
    const char* symbol = locked ? "lock.fill" : "lock.open";
    lock_->setProperty("symbolName", QString::fromLatin1(symbol));
    lock_->setIcon(
        tintedSymbolIcon(symbol, locked ? TahoeDesign::SystemColors::blue : TahoeDesign::SystemColors::gray));
}

} // namespace tessaroy::views
