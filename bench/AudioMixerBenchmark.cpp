// One mixed 1024-frame block from 8 sources of 16-bit stereo, at 48 kHz (conversion only) and at
// 44.1 kHz (conversion and resampling): our path (decode, resample through each source's own
// libswresample state, re-block, mix with pan, levels, master and limiter) beside libswresample converting
// the same buffers into the same mix, and, at 48 kHz, one scalar pass that converts and mixes without levels
// as the lower bound. Counters: time per block
// ("s/block") and, on ours, the ratio to each peer ("vs_swr", "vs_scalar"; below 1 is faster).
#include "Audio/AudioBlockAssembler.h"
#include "Audio/AudioBlockMixer.h"
#include "Platform/Media/StereoResampler.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

using namespace tessaroy::audio;

namespace {

// Times one mixed block for three mixers that share the shape `mixOneBlock()`, so `runBlocks` can
// drive any of them. `makeSources` builds the input once per benchmark call, and each mixer keeps
// a reference to it, so the `Sources` object must outlive the mixer. `BM_Ours` first times its
// peers with `medianSecondsPerBlock`, then runs itself and divides its own time by theirs. The
// work done before the state loop stays out of the reported time.
constexpr int sourceCount = 8;
constexpr int outputFrames = AudioBlockMixer::blockFrameCount;

// Input frames per source that make one output block at the target rate.
int inputFramesFor(int rate)
{
    // Rounds up so that one buffer is enough for a block: at 44100 Hz, 1024 * 44100 / 48000 =
    // 940.8 gives 941 frames, while at 48000 Hz it is exactly 1024.
    return int(std::ceil(double(outputFrames) * rate / AudioBlockMixer::targetSampleRate));
}

// `samples` and `buffers` hold the same signal, raw for the two peers and wrapped for `Ours`. All
// the vectors are indexed by source number, and `ids[s]` is also the key into
// `configuration.sources`.
struct Sources {
    int rate;
    std::vector<std::vector<std::int16_t>> samples; // interleaved stereo per source
    std::vector<AudioSampleBuffer> buffers;
    AudioMixConfiguration configuration;
    std::vector<QString> ids;
};

Sources makeSources(int rate)
{
    Sources sources {rate, {}, {}, AudioMixConfiguration::defaultConfiguration(), {}};
    const int frames = inputFramesFor(rate);
    for (int s = 0; s < sourceCount; ++s) {
        std::vector<std::int16_t> samples(std::size_t(frames) * 2);
        for (int f = 0; f < frames; ++f) {
            // Source s plays harmonic s + 1 of 220 Hz, from 220 Hz up to 1760 Hz, with sine on the
            // left and cosine on the right so the channels differ.
            const double phase = 2.0 * std::numbers::pi * 220.0 * (s + 1) * f / rate;
            samples[std::size_t(2 * f)] = std::int16_t(4000.0 * std::sin(phase));
            samples[std::size_t(2 * f + 1)] = std::int16_t(4000.0 * std::cos(phase));
        }
        // The size is in bytes, two per sample: 1024 frames are 2048 samples and 4096 bytes. This
        // constructor copies the data, so `samples` can be moved away below.
        const QByteArray bytes(reinterpret_cast<const char*>(samples.data()), qsizetype(samples.size() * 2));
        sources.buffers.push_back(*AudioSampleBuffer::make({AudioSampleFormat::int16, true, 2, double(rate)},
            bytes, tessaroy::platform::MediaTime(0, rate)));
        sources.samples.push_back(std::move(samples));
        const QString id = QString::number(s);
        sources.ids.push_back(id);
        // Pans spread evenly in steps of 0.25 from -0.875 for source 0 to 0.875 for source 7, so
        // no source sits in the centre.
        sources.configuration.sources[id] = {0.5f, float(s) / 4.0f - 0.875f, false, false};
    }
    return sources;
}

struct Ours {
    explicit Ours(const Sources& sources)
        : sources(sources)
        , assemblers(sourceCount)
    {
        // A resampler carries state from one buffer to the next, so each source needs its own; a
        // shared one would run the signals into each other.
        for (int s = 0; s < sourceCount; ++s)
            resamplers.push_back(std::make_unique<tessaroy::platform::StereoResampler>(
                int(AudioBlockMixer::targetSampleRate)));
    }

    void mixOneBlock()
    {
        std::map<QString, std::span<const float>> blocks;
        // `blocks` holds only views, so the samples must stay alive here until the mix is done.
        // The outer vector gets its full size at once and never reallocates.
        std::vector<std::vector<float>> taken(sourceCount);
        for (int s = 0; s < sourceCount; ++s) {
            // Refill only when the carried frames fall short, as a live source would.
            while (assemblers[std::size_t(s)].pendingFrameCount() < outputFrames) {
                const AudioBufferWrapper buffer(sources.buffers[std::size_t(s)], sources.ids[std::size_t(s)]);
                // At 44.1 kHz, 941 frames in come to about 1024.2 out. The assembler keeps what
                // exceeds a block for the next call, and the loop converts again if the resampler
                // gave back too little.
                const auto resampled = resamplers[std::size_t(s)]->convert(
                    *AudioBlockMixer::stereoFrames(buffer), buffer.sampleRate, 0);
                assemblers[std::size_t(s)].append(resampled->samples, resampled->firstFrameNanoseconds);
            }
            // The loop above has ensured that a whole block is pending, which taking one relies
            // on.
            taken[std::size_t(s)] = assemblers[std::size_t(s)].takeBlock()->samples;
            blocks.emplace(sources.ids[std::size_t(s)], taken[std::size_t(s)]);
        }
        auto mixed = AudioBlockMixer::mixAudioSources(blocks, sources.configuration);
        benchmark::DoNotOptimize(mixed->samples.data());
    }

    const Sources& sources;
    std::vector<AudioBlockAssembler> assemblers;
    std::vector<std::unique_ptr<tessaroy::platform::StereoResampler>> resamplers;
};

struct Swresample {
    // Each output buffer has 4 floats per output frame, which is two blocks of stereo. This must
    // match the capacity of `outputFrames * 2` frames that `mixOneBlock` passes to `swr_convert`.
    explicit Swresample(const Sources& sources)
        : sources(sources)
        , converted(sourceCount, std::vector<float>(std::size_t(outputFrames) * 4))
    {
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        for (int s = 0; s < sourceCount; ++s) {
            SwrContext* context = nullptr;
            // The null pointer makes this call allocate the context. Output comes first in the
            // arguments, then input: packed float at the target rate from packed 16-bit at the
            // source rate.
            swr_alloc_set_opts2(&context, &stereo, AV_SAMPLE_FMT_FLT, int(AudioBlockMixer::targetSampleRate),
                &stereo, AV_SAMPLE_FMT_S16, sources.rate, 0, nullptr);
            swr_init(context);
            contexts.push_back(context);
        }
    }
    ~Swresample()
    {
        for (SwrContext* context : contexts)
            swr_free(&context);
    }

    void mixOneBlock()
    {
        std::map<QString, std::span<const float>> blocks;
        const int frames = inputFramesFor(sources.rate);
        for (int s = 0; s < sourceCount; ++s) {
            // `swr_convert` takes an array of plane pointers; interleaved audio has a single
            // plane, so the address of one pointer serves.
            auto* out = reinterpret_cast<std::uint8_t*>(converted[std::size_t(s)].data());
            const auto* in = reinterpret_cast<const std::uint8_t*>(sources.samples[std::size_t(s)].data());
            swr_convert(contexts[std::size_t(s)], &out, outputFrames * 2, &in, frames);
            blocks.emplace(sources.ids[std::size_t(s)],
                std::span<const float>(converted[std::size_t(s)]).first(AudioBlockMixer::blockSampleCount));
        }
        // The same mixer and configuration as in `Ours`, so the two differ only in how the samples
        // reach it.
        auto mixed = AudioBlockMixer::mixAudioSources(blocks, sources.configuration);
        benchmark::DoNotOptimize(mixed->samples.data());
    }

    const Sources& sources;
    std::vector<SwrContext*> contexts;
    std::vector<std::vector<float>> converted;
};

// Converts 16-bit samples and mixes them in one pass; no resampling, so 48 kHz only.
struct Scalar {
    explicit Scalar(const Sources& sources)
        : sources(sources)
        , block(AudioBlockMixer::blockSampleCount)
    {
    }

    void mixOneBlock()
    {
        // The loop below adds to the block, so without this the previous block would still sound
        // in it.
        std::fill(block.begin(), block.end(), 0.0f);
        for (int s = 0; s < sourceCount; ++s) {
            const auto& config = sources.configuration.sources.at(sources.ids[std::size_t(s)]);
            const auto [left, right] = AudioBlockMixer::panGains(config.volume, config.pan);
            const std::int16_t* in = sources.samples[std::size_t(s)].data();
            // Reads as many input samples as the block holds, so the sources must have been made
            // at the target rate; 941 frames of 44.1 kHz input would end before the block does.
            for (std::size_t i = 0; i < block.size(); i += 2) {
                // Folds the scaling to the range -1 to 1 into the gain: a sample of 4000 becomes
                // about 0.122 times the gain.
                block[i] += float(in[i]) * (left / 32768.0f);
                block[i + 1] += float(in[i + 1]) * (right / 32768.0f);
            }
        }
        AudioBlockMixer::applySoftLimiting(block);
        benchmark::DoNotOptimize(block.data());
    }

    const Sources& sources;
    std::vector<float> block;
};

// Median seconds per block over `runs` batches, for the reference the ratios are taken against.
double medianSecondsPerBlock(const std::function<void()>& mixOneBlock)
{
    // An odd count makes the middle batch the true median: of 15, index 7 has seven batches on
    // either side. A slow first batch or a stray interruption therefore hardly shifts the result.
    constexpr int runs = 15;
    constexpr int blocksPerRun = 200;
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < blocksPerRun; ++i)
            mixOneBlock();
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / blocksPerRun);
    }
    // Puts only the middle element in its sorted place, which is all the median needs.
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[runs / 2];
}

template<class Mixer>
void runBlocks(benchmark::State& state, Mixer& mixer)
{
    double total = 0.0;
    for (auto _ : state) {
        // Timed by hand because `BM_Ours` needs the figure as a counter right after the loop to
        // form its ratios.
        const auto start = std::chrono::steady_clock::now();
        mixer.mixOneBlock();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double perBlock = total / double(state.iterations());
    state.counters["s/block"] = perBlock;
    state.SetItemsProcessed(state.iterations());
}

void BM_Ours(benchmark::State& state)
{
    const Sources sources = makeSources(int(state.range(0)));
    Ours ours(sources);
    Swresample swr(sources);
    const double swrReference = medianSecondsPerBlock([&] { swr.mixOneBlock(); });
    double scalarReference = 0.0;
    // `Scalar` cannot resample, so at other rates the reference stays 0 and the `vs_scalar`
    // counter is left out.
    if (sources.rate == 48000) {
        Scalar scalar(sources);
        scalarReference = medianSecondsPerBlock([&] { scalar.mixOneBlock(); });
    }
    runBlocks(state, ours);
    // Reads back the counter that `runBlocks` has just set, so this must come after it.
    const double perBlock = state.counters["s/block"];
    state.counters["vs_swr"] = perBlock / swrReference;
    if (scalarReference > 0.0)
        state.counters["vs_scalar"] = perBlock / scalarReference;
}

void BM_Swresample(benchmark::State& state)
{
    const Sources sources = makeSources(int(state.range(0)));
    Swresample swr(sources);
    runBlocks(state, swr);
}

void BM_Scalar(benchmark::State& state)
{
    const Sources sources = makeSources(48000);
    Scalar scalar(sources);
    runBlocks(state, scalar);
}

} // namespace

// The argument is the source rate, read through `state.range(0)`; `BM_Scalar` takes none because
// its rate is fixed.
BENCHMARK(BM_Ours)->Arg(48000)->Arg(44100);
BENCHMARK(BM_Swresample)->Arg(48000)->Arg(44100);
BENCHMARK(BM_Scalar);

BENCHMARK_MAIN();
