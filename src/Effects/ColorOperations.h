// The per-pixel colour operations of the colour effects and the glitch, each a documented formula on
// straight (not premultiplied) colour in 0...1; alpha is never changed. Luma is Rec. 709:
// Y = 0.2125 R + 0.7154 G + 0.0721 B.
// - colour controls: c' = (Y + s (c - Y) + b - 0.5) k + 0.5 (saturation s, brightness b, contrast k)
// - gamma: c' = c ^ power (c clamped to 0...1 first; a table of 4096 points, nearest)
// - monochrome: c' = c + i (Y t - c) with the tint t and intensity i
// - sepia: c' = c + i (S c - c), S the sepia matrix (0.393 0.769 0.189 / 0.349 0.686 0.168 /
//   0.272 0.534 0.131)
// - temperature: a white-balance shift of d = 10^6/target - 10^6/neutral mireds: red x (1 + 0.004 d),
//   blue x (1 - 0.004 d); a neutral above the target warms the picture
// - vignette: c' = c x clamp(1 - i (r / (radius x half diagonal))^2, 0, 1), r the distance of the pixel
//   centre from the picture's centre
// Results are clamped to 0...1. The stages run as one image stage, a row at a time. Stateless; any thread.
#pragma once

#include "Effects/EffectImage.h"

#include <memory>
#include <vector>

namespace tessaroy::effects {

struct ColorStage {
    enum class Kind {
        colorControls,
        gamma,
        monochrome,
        sepia,
        temperature,
        vignette,
    };
    Kind kind = Kind::colorControls;
    // colorControls: brightness, contrast, saturation; gamma: power; monochrome: intensity, tint level;
    // sepia: intensity; temperature: neutral kelvin, target kelvin; vignette: intensity, radius.
    float a = 0, b = 0, c = 0;
    // gamma: c ^ power at `gammaTableSize` evenly spaced points of 0...1, looked up at the nearest.
    std::shared_ptr<const std::vector<float>> table;
    static constexpr int gammaTableSize = 4096;

    static ColorStage colorControls(float brightness, float contrast, float saturation)
    {
        return {Kind::colorControls, brightness, contrast, saturation, {}};
    }
    static ColorStage gamma(float power);
    static ColorStage monochrome(float intensity, float tint)
    {
        return {Kind::monochrome, intensity, tint, 0, {}};
    }
    static ColorStage sepia(float intensity) { return {Kind::sepia, intensity, 0, 0, {}}; }
    static ColorStage temperature(float neutralKelvin, float targetKelvin)
    {
        return {Kind::temperature, neutralKelvin, targetKelvin, 0, {}};
    }
    static ColorStage vignette(float intensity, float radius)
    {
        return {Kind::vignette, intensity, radius, 0, {}};
    }
};

class ColorOperations {
public:
    ColorOperations() = delete;

    // The image through the stages, in order; the vignette's picture is the image's extent.
    static EffectImage applied(const EffectImage& image, std::vector<ColorStage> stages);
};

} // namespace tessaroy::effects
