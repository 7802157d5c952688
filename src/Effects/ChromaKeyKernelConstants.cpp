#include "Effects/ChromaKeyKernelConstants.h"

#include <algorithm>
#include <cmath>

namespace tessaroy::effects {

namespace {

constexpr float lumaR = 0.2126f;
constexpr float lumaG = 0.7152f;
constexpr float lumaB = 0.0722f;
constexpr float cbRange = 1.8556f; // Cb = (B - Y) / cbRange
constexpr float crRange = 1.5748f; // Cr = (R - Y) / crRange
// The brightest channel's floor, 0...1.
constexpr float brightestFloorLevel = 0.1f;

// Red, green and blue coefficients laid out per pixel byte.
void place(float (&to)[3], float red, float green, float blue, bool rgba)
{
    to[0] = rgba ? red : blue;
    to[1] = green;
    to[2] = rgba ? blue : red;
}

} // namespace

ChromaKeyKernelConstants ChromaKeyKernelConstants::of(const ChromaKeyUniforms& u, bool rgba)
{
    ChromaKeyKernelConstants c {};
    const float keyY = lumaR * u.keyR + lumaG * u.keyG + lumaB * u.keyB;
    const float keyCb = (u.keyB - keyY) / cbRange;
    const float keyCr = (u.keyR - keyY) / crRange;
    // A grey key has no chroma direction; a floor keeps the scale finite.
    const float keyChroma = std::max(std::hypot(keyCb, keyCr), 0.05f);
    const float keyBrightest = std::max({u.keyR, u.keyG, u.keyB, brightestFloorLevel});

    const float cbR = -lumaR / cbRange, cbG = -lumaG / cbRange, cbB = (1 - lumaB) / cbRange;
    const float crR = (1 - lumaR) / crRange, crG = -lumaG / crRange, crB = -lumaB / crRange;
    place(c.cb, cbR, cbG, cbB, rgba);
    place(c.cr, crR, crG, crB, rgba);
    // The distance compares chroma relative to the brightest channel, so a shadow on the screen keys
    // like the lit screen.
    c.keyCb = keyCb / keyBrightest;
    c.keyCr = keyCr / keyBrightest;
    c.brightestFloor = brightestFloorLevel * 255;
    const float balance = std::clamp(u.balance, 0.0f, 1.0f);
    const float unit = 1 / (keyChroma * keyChroma / (keyBrightest * keyBrightest));
    c.weightCb = 2 * balance * unit;
    c.weightCr = 2 * (1 - balance) * unit;
    c.strength = u.strength;
    c.invSoftness = 1 / std::max(u.softness, 1.0f / 512);
    c.blackClip = u.blackClip;
    c.invClipRange = 1 / std::max(u.whiteClip - u.blackClip, 1.0f / 512);

    const float dirCb = keyCb / keyChroma;
    const float dirCr = keyCr / keyChroma;
    place(c.spill, dirCb * cbR + dirCr * crR, dirCb * cbG + dirCr * crG, dirCb * cbB + dirCr * crB, rgba);
    // Spill is measured against a quarter of the key's chroma: the bias and the full desaturation point.
    const float spillUnit = 0.25f * keyChroma * 255;
    c.spillBias = std::max(u.despillBias, 0.0f) * spillUnit;
    c.spillStrength = std::clamp(u.spillStrength, 0.0f, 1.0f);
    // Moving the chroma by -direction at constant luminance.
    const float removeR = -dirCr * crRange;
    const float removeB = -dirCb * cbRange;
    place(c.remove, removeR, -(lumaR * removeR + lumaB * removeB) / lumaG, removeB, rgba);
    c.desatPerSpill = 1 / spillUnit;
    c.spillDesat = std::clamp(u.spillDesat, 0.0f, 1.0f);
    place(c.luma, lumaR, lumaG, lumaB, rgba);
    c.lightWrap = 4 * std::clamp(u.lightWrap, 0.0f, 1.0f);
    return c;
}

} // namespace tessaroy::effects
