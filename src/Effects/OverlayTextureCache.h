// The drawn picture of an overlay and the signature of what it shows (text, font, size, colour, shadow,
// whole-pixel output size), so asking for the picture every frame draws only after a change. A result
// of none is kept like a picture until the signature changes. Member of its overlay; main thread.
#pragma once

#include "Platform/Gfx/Texture.h"

#include <QColor>
#include <QSizeF>
#include <QString>

namespace tessaroy::effects {

class OverlayTextureCache {
public:
    platform::SharedTexture texture(
        const QString& text, const QString& fontName, double fontSize, const QColor& color, bool shadow);
    void markNeedsRedraw() { signature_.clear(); }
    void updateForOutputSize(QSizeF size) { outputSize_ = size; }

    const QString& signature() const { return signature_; }

private:
    platform::SharedTexture texture_;
    QString signature_;
    QSizeF outputSize_ {0, 0};
};

} // namespace tessaroy::effects
