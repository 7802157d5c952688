/*
 * Sets the starting text and look, and passes the current field values to the texture cache at
 * each request, so field edits need no handler of their own here.
 */
#include "Effects/TextOverlayEffect.h"

namespace tessaroy::effects {

TextOverlayEffect::TextOverlayEffect()
    : OverlayEffect(QStringLiteral("Text"), 100, {0.5, 0.1}, {0.5, 0.12})
    , text(this, QStringLiteral("Your Text"))
    , fontName(this, QStringLiteral("HelveticaNeue-Bold"))
    , fontSize(this, 72)
    , textColor(this, QColor(Qt::white))
    , shadow(this, true)
{
}

platform::SharedTexture TextOverlayEffect::currentTexture(const platform::Device&)
{
    return cache_.texture(text, fontName, fontSize, textColor, shadow);
}

} // namespace tessaroy::effects
