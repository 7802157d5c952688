// The chroma keyer of one layer, off by default with a pure green key; the defaults are those of the
// chroma-key effect, whose compute function the layer keyers share. A plain value; any thread.
#pragma once

namespace tessaroy::production {

struct PiPChromaKeySettings {
    bool enabled = false;
    float keyR = 0;
    float keyG = 1;
    float keyB = 0;
    float strength = 0.45f;
    float softness = 0.22f;
    float balance = 0.55f;
    // Pixels: negative shrinks the matte, positive grows it.
    float matteShift = 0;
    float edgeSoftness = 0.28f;
    float blackClip = 0.04f;
    float whiteClip = 0.97f;
    float spillStrength = 0.7f;
    float spillDesat = 0.35f;
    float despillBias = 0.2f;
    float lightWrap = 0.15f;
    bool viewMatte = false;

    bool operator==(const PiPChromaKeySettings&) const = default;
};

} // namespace tessaroy::production
