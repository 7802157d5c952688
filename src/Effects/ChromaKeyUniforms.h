// The record "chromaKeyKernel" reads from its inline bytes: 28 single-precision floats, 112 bytes, no gaps,
// in this order. The keyer effect fills it per frame; the monitors' layer keyers fill the same layout with
// `outputMode` 1 and no background. Plain value type; any thread.
#pragma once

#include <cstddef>

namespace tessaroy::effects {

struct ChromaKeyUniforms {
    float keyR = 0;
    float keyG = 1;
    float keyB = 0;
    float strength = 0.5f;
    float softness = 0.2f;
    float balance = 0.5f;
    float matteShift = 0; // pixels; positive grows the subject
    float edgeSoftness = 0.3f;
    float blackClip = 0.05f;
    float whiteClip = 0.95f;
    float spillStrength = 0.7f;
    float spillDesat = 0.4f;
    float despillBias = 0.2f;
    float viewMatte = 0;
    float width = 0;
    float height = 0;
    float padding = 0;
    float bgScale = 1;
    float bgOffsetX = 0;
    float bgOffsetY = 0;
    float bgRotationRad = 0;
    float bgEnabled = 0;
    float interactive = 0;
    float lightWrap = 0;
    float bgW = 0;
    float bgH = 0;
    float fillMode = 0; // 0 contain, 1 cover
    float outputMode = 0; // 0 replaces the frame, 1 draws a layer
};

static_assert(sizeof(ChromaKeyUniforms) == 112);
static_assert(offsetof(ChromaKeyUniforms, keyR) == 0);
static_assert(offsetof(ChromaKeyUniforms, keyG) == 4);
static_assert(offsetof(ChromaKeyUniforms, keyB) == 8);
static_assert(offsetof(ChromaKeyUniforms, strength) == 12);
static_assert(offsetof(ChromaKeyUniforms, softness) == 16);
static_assert(offsetof(ChromaKeyUniforms, balance) == 20);
static_assert(offsetof(ChromaKeyUniforms, matteShift) == 24);
static_assert(offsetof(ChromaKeyUniforms, edgeSoftness) == 28);
static_assert(offsetof(ChromaKeyUniforms, blackClip) == 32);
static_assert(offsetof(ChromaKeyUniforms, whiteClip) == 36);
static_assert(offsetof(ChromaKeyUniforms, spillStrength) == 40);
static_assert(offsetof(ChromaKeyUniforms, spillDesat) == 44);
static_assert(offsetof(ChromaKeyUniforms, despillBias) == 48);
static_assert(offsetof(ChromaKeyUniforms, viewMatte) == 52);
static_assert(offsetof(ChromaKeyUniforms, width) == 56);
static_assert(offsetof(ChromaKeyUniforms, height) == 60);
static_assert(offsetof(ChromaKeyUniforms, padding) == 64);
static_assert(offsetof(ChromaKeyUniforms, bgScale) == 68);
static_assert(offsetof(ChromaKeyUniforms, bgOffsetX) == 72);
static_assert(offsetof(ChromaKeyUniforms, bgOffsetY) == 76);
static_assert(offsetof(ChromaKeyUniforms, bgRotationRad) == 80);
static_assert(offsetof(ChromaKeyUniforms, bgEnabled) == 84);
static_assert(offsetof(ChromaKeyUniforms, interactive) == 88);
static_assert(offsetof(ChromaKeyUniforms, lightWrap) == 92);
static_assert(offsetof(ChromaKeyUniforms, bgW) == 96);
static_assert(offsetof(ChromaKeyUniforms, bgH) == 100);
static_assert(offsetof(ChromaKeyUniforms, fillMode) == 104);
static_assert(offsetof(ChromaKeyUniforms, outputMode) == 108);

} // namespace tessaroy::effects
