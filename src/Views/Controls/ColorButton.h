// A swatch button for a colour: it shows the colour it is given and opens a colour dialog, with or
// without an opacity control, that reports the chosen colour. It holds no model state: the owner sets
// the colour shown and writes what `colorChosen` reports. Main thread only.
#pragma once

#include <QColor>
#include <QColorDialog>
#include <QPointer>
#include <QToolButton>

namespace tessaroy::views {

class ColorButton final : public QToolButton {
    Q_OBJECT
public:
    ColorButton(bool offersOpacity, QWidget* parent = nullptr);

    void setColor(const QColor& color);
    const QColor& color() const { return color_; }
    // The open dialog, none while closed.
    QColorDialog* dialog() const { return dialog_; }

public Q_SLOTS:
    // What choosing `color` in the dialog does.
    void choose(const QColor& color);

Q_SIGNALS:
    void colorChosen(const QColor& color);

private:
    void openDialog();

    const bool offersOpacity_;
    QColor color_;
    QPointer<QColorDialog> dialog_;
};

} // namespace tessaroy::views
