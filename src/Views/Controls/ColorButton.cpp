#include "Views/Controls/ColorButton.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace tessaroy::views {

ColorButton::ColorButton(bool offersOpacity, QWidget* parent)
    : QToolButton(parent)
    , offersOpacity_(offersOpacity)
{
    setAccessibleName(tr("Color"));
    setToolTip(tr("Color"));
    setIconSize(QSize(36, 14));
    connect(this, &QToolButton::clicked, this, &ColorButton::openDialog);
    setColor(Qt::white);
}

void ColorButton::setColor(const QColor& color)
{
    color_ = color;
    QPixmap swatch(iconSize());
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(128, 128, 128));
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(swatch.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    setIcon(QIcon(swatch));
}

void ColorButton::choose(const QColor& color)
{
    if (!color.isValid())
        return;
    Q_EMIT colorChosen(offersOpacity_ ? color : QColor(color.red(), color.green(), color.blue()));
}

void ColorButton::openDialog()
{
    if (dialog_) {
        dialog_->raise();
        return;
    }
    // Not modal: the live picture keeps running while a colour is chosen.
    dialog_ = new QColorDialog(color_, window());
    dialog_->setAttribute(Qt::WA_DeleteOnClose);
    dialog_->setOption(QColorDialog::ShowAlphaChannel, offersOpacity_);
    connect(dialog_, &QColorDialog::colorSelected, this, &ColorButton::choose);
    // open() would make it window-modal.
    dialog_->setWindowModality(Qt::NonModal);
    dialog_->show();
}

} // namespace tessaroy::views
