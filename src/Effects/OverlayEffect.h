// What the text and countdown overlays share: identity, name, switch, stacking order and placement on
// the output (centre and size normalised to the output, rotation, opacity), and the picture on request.
// The overlay never applies its placement itself; a compositor reads it. Owned by whoever shows it; main
// thread only.
#pragma once

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <cstdint>

namespace tessaroy::effects {

class OverlayEffect : public platform::ObservableObject {
public:
    ~OverlayEffect() override = default;

    const QUuid& id() const { return id_; }

    platform::Published<QString> name;
    platform::Published<bool> isEnabled;
    platform::Published<std::int64_t> zIndex;
    platform::Published<QPointF> centerNorm;
    platform::Published<QSizeF> sizeNorm;
    platform::Published<float> rotationDegrees;
    platform::Published<float> opacity;

    // The current picture, drawn anew only when what it shows has changed; null when nothing can be drawn.
    virtual platform::SharedTexture currentTexture(const platform::Device& device) = 0;
    // The next `currentTexture` draws anew.
    virtual void markNeedsRedraw() = 0;
    // The output's size in pixels.
    virtual void updateForOutputSize(QSizeF size) = 0;

protected:
    OverlayEffect(QString name, std::int64_t zIndex, QPointF centerNorm, QSizeF sizeNorm)
        : name(this, std::move(name))
        , isEnabled(this, true)
        , zIndex(this, zIndex)
        , centerNorm(this, centerNorm)
        , sizeNorm(this, sizeNorm)
        , rotationDegrees(this, 0)
        , opacity(this, 1)
        , id_(QUuid::createUuid())
    {
    }

private:
    const QUuid id_;
};

} // namespace tessaroy::effects
