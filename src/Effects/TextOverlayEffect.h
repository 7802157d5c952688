// One line of text over the output ("Your Text" in white bold with a shadow by default), drawn into a
// texture on request and kept until the text, its look or the output size changes. Owned by whoever
// shows it; main thread only.
#pragma once

#include "Effects/OverlayEffect.h"
#include "Effects/OverlayTextureCache.h"

#include <QColor>

namespace tessaroy::effects {

class TextOverlayEffect final : public OverlayEffect {
public:
    TextOverlayEffect();

    platform::Published<QString> text;
    platform::Published<QString> fontName;
    platform::Published<double> fontSize; // points, drawn one point to one pixel
    platform::Published<QColor> textColor;
    platform::Published<bool> shadow;

    platform::SharedTexture currentTexture(const platform::Device& device) override;
    void markNeedsRedraw() override { cache_.markNeedsRedraw(); }
    void updateForOutputSize(QSizeF size) override { cache_.updateForOutputSize(size); }

private:
    OverlayTextureCache cache_;
};

} // namespace tessaroy::effects
