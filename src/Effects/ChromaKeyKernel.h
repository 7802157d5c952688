// "chromaKeyKernel": the keyer's per-pixel work on the CPU, bound like a compute function: texture 0 the
// input frame, texture 1 the output (a texture of its own, same size and format, written completely), texture
// 2 the background (optional; 8-bit BGRA or RGBA), and a `ChromaKeyUniforms` record as the inline bytes.
//
// What it computes, per frame:
// - Key distance: chroma (Cb, Cr, BT.709) divided by the brightest channel, of the pixel against the key
//   colour's, each axis weighted by "balance" (0 only Cr, 1 only Cb, 0.5 both alike), in units of the
//   key's own chroma, so shadows on the screen key like the lit screen. The matte is smoothstep over
//   [strength, strength + softness] of that distance, then stretched between blackClip and whiteClip.
// - Matte shift: a square grow (positive) or shrink (negative) by whole pixels, up to 8; edge feather: a
//   box average of radius round(edgeSoftness x 8) pixels. Both are skipped while `interactive` is 1, so
//   dragging a control stays smooth; the release renders the full matte again.
// - Spill: the part of each pixel's chroma along the key's chroma direction beyond despillBias (in
//   quarters of the key's chroma) is taken out, keeping luminance, in proportion to spillStrength;
//   spillDesat pulls the pixel towards grey as the spill found nears a quarter of the key's chroma.
// - Background (bgEnabled 1, outputMode 0): fitted to the frame (fillMode 0 contain, 1 cover) times
//   bgScale, its centre moved by bgOffsetX/Y frame widths/heights, turned clockwise by bgRotationRad,
//   sampled at the nearest pixel; outside it is opaque black. Light wrap mixes the background into the
//   subject's partly transparent edge, strongest at matte 0.5.
// - Output: the subject over the background; without one (or with outputMode 1) the premultiplied subject
//   with the matte as alpha. viewMatte 1 writes the final matte as opaque grey.
// Rows run in parallel in bands; within a band each row is keyed, shifted, feathered and composited in turn
// from a ring of the matte rows around it, so nothing frame-sized is kept (ChromaKeyKernelRows.h has the row
// loops: portable ones, and AVX2 ones picked at run time where the processor has it). Spans of the composite
// that are keyed out entirely keep the background (or are cleared); solid ones need no background.
// Stateless; any thread.
#pragma once

#include "Effects/ChromaKeyUniforms.h"
#include "Platform/Gfx/GfxError.h"
#include "Platform/Gfx/KernelArguments.h"

#include <expected>
#include <functional>

namespace tessaroy::effects {

class ChromaKeyKernel {
public:
    static constexpr const char* kernelName = "chromaKeyKernel";

    // Spreads `body(rowBegin, rowEnd)` over [0, height); the registered kernel uses the shared pool.
    using RowRunner = std::function<void(int height, const std::function<void(int, int)>& body)>;

    // Adds the kernel to the shared kernel registry; call once at start-up.
    static void registerKernel();

    // `automatic` takes the AVX2 rows where the processor has them; `portable` forces the portable ones.
    enum class Path { automatic, portable };

    static std::expected<void, platform::GfxError> run(
        const platform::KernelArguments& arguments, const RowRunner& rows, Path path = Path::automatic);
};

} // namespace tessaroy::effects
