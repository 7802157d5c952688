// A push button in the glass style: a rounded material backdrop tinted by an accent colour, with
// a hairline border in that colour, that sinks slightly while pressed, easing there and back over
// 0.1 s. Three sizes set the text style and padding. Its label is light, and dimmed but still
// readable while the button is disabled. Main thread only.
// On Linux: painted with QPainter; without a blur the material lies on the panels' own surface, so
// the label's contrast does not depend on what is behind the button.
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
    // Between a symbol set with setIcon() and the text.
    static constexpr int iconSpacing = 6;
    static QMarginsF padding(ButtonSize size);

    LiquidGlassButton(const QString& text, QColor accentColor, ButtonSize size,
        TahoeDesign::Material material = TahoeDesign::Material::thin,
        double cornerRadius = TahoeDesign::CornerRadius::md, QWidget* parent = nullptr);

    // The opaque colour behind the label, `pressAmount` being 0 released and 1 pressed.
    static QColor backdropColor(QColor accentColor, TahoeDesign::Material material, double pressAmount);
    static QColor labelColor(bool enabled);

    void setAccentColor(QColor accentColor);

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
