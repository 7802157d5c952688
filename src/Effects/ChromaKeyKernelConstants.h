// What the keyer kernel's row loops (ChromaKeyKernelRows.h) need from a `ChromaKeyUniforms` record, worked
// out once per frame. Colours are in byte units (0...255) and every per-channel coefficient is given per byte
// of the 32-bit pixel (byte 0, 1, 2; alpha is byte 3), so one set of row loops serves BGRA and RGBA frames
// alike. Plain value type; any thread.
#pragma once

#include "Effects/ChromaKeyUniforms.h"

namespace tessaroy::effects {

struct ChromaKeyKernelConstants {
    // Chroma of a pixel from its channels (before scaling by the brightest channel), and the key's.
    float cb[3], cr[3], keyCb, keyCr;
    // Below this brightest channel chroma is not scaled up further: dark noise stays neutral.
    float brightestFloor;
    // Squared distance weights, already divided by the key's squared relative chroma.
    float weightCb, weightCr;
    float strength, invSoftness, blackClip, invClipRange;
    // Spill: projection of the chroma on the key direction, the part ignored, the colour change per unit.
    float spill[3], spillBias, spillStrength;
    float remove[3];
    float desatPerSpill, spillDesat;
    float luma[3];
    float lightWrap; // 4 x lightWrap

    // `rgba`: red in byte 0 and blue in byte 2 (else the other way round).
    static ChromaKeyKernelConstants of(const ChromaKeyUniforms& u, bool rgba);
};

} // namespace tessaroy::effects
