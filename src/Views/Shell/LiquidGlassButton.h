// A push button in the glass style: a rounded material backdrop tinted by an accent colour, with
// a hairline border in that colour, that sinks slightly while pressed, easing there and back over
// 0.1 s. Three sizes set the text
// style and padding. Main thread only.
// On Linux: painted with QPainter (translucent fill, border); no system material or blur.
#pragma once

#include "Views/Style/TahoeDesign.h"

#include <QMarginsF>
#include <QPushButton>

namespace tessaroy::views {

class CurveAnimation;

class LiquidGlassButton : public QPushButton {
    Q_OBJECT
public:
    enum class ButtonSize { small, medium, large };
    static QMarginsF padding(ButtonSize size);

    LiquidGlassButton(const QString& text, QColor accentColor, ButtonSize size,
        TahoeDesign::Material material = TahoeDesign::Material::thin,
        double cornerRadius = TahoeDesign::CornerRadius::md, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // How far the press has gone: 0 released, 1 pressed, in between while it eases.
    double pressAmount() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CurveAnimation* m_press;
    QColor m_accentColor;
    ButtonSize m_size;
    TahoeDesign::Material m_material;
    double m_cornerRadius;
};

} // namespace tessaroy::views
