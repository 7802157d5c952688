// The memory a stored list record of 31 MB takes while it is read, beside nlohmann's plain parse of
// the same text in the same run (no bounds): `peak_MB` is the most the reading held at once beyond
// the text, `x_record` that over the record's size, `peer_peak_MB` the plain parse's. Two records:
// 44,895 title layers as the program saves them, and small lists ("[[0],[0]]"), whose values cost
// the most memory for their text. Counted from every operator new of the program, which is where
// the documents live.
#include "RunBenchmarks.h"

#include "Project/JsonEntryList.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> liveBytes {0};
std::atomic<std::size_t> peakBytes {0};

void noteAllocated(void* block)
{
    const std::size_t live = liveBytes += malloc_usable_size(block);
    std::size_t peak = peakBytes.load(std::memory_order_relaxed);
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) { }
}

// The most held at once by `read` beyond what was held before it.
template<class Read>
double peakMegabytesOf(Read read)
{
    const std::size_t before = liveBytes;
    peakBytes = before;
    read();
    return double(peakBytes - before) / (1024 * 1024);
}

QByteArray titleLayers(int count)
{
    QByteArray text = "[";
    char entry[1024];
    for (int index = 0; index < count; ++index) {
        const int length = std::snprintf(entry, sizeof entry,
            R"(%s{"id":"00000000-0000-0000-0000-%012X","name":"Layer %05d","isEnabled":true,"zIndex":%d,)"
            R"("centerX":0.5,"centerY":0.8,"width":0.6,"height":0.1,"rotationDegrees":0,"opacity":1,)"
            R"("source":{"kind":"title","id":"10000000-0000-0000-0000-%012X","text":"Lower third %05d for )"
            R"(the evening show","fontSize":48,"color":{"r":1,"g":1,"b":1,"a":1},"alignment":"center",)"
            R"("autoFit":true},"audioMuted":false,"audioGain":1,"audioSolo":false,"audioPan":0,)"
            R"("chromaKey":{"enabled":false,"keyR":0,"keyG":1,"keyB":0,"strength":0.5,"softness":0.1,)"
            R"("balance":0.5,"matteShift":0,"edgeSoftness":0.5,"blackClip":0,"whiteClip":1,)"
            R"("spillStrength":0.5,"spillDesat":0.5,"despillBias":0.5,"lightWrap":0,"viewMatte":false},)"
            R"("stack":"program"})",
            index > 0 ? "," : "", index + 1, index, index + 1, index, index);
        text.append(entry, length);
    }
    return text + ']';
}

QByteArray smallLists(std::size_t bytes)
{
    QByteArray text = "[[[0],[0]]";
    while (std::size_t(text.size()) < bytes)
        text += ",[[0],[0]]";
    return text + ']';
}

void BM_ReadRecordMemory(benchmark::State& state)
{
    const QByteArray text = state.range(0) == 0 ? titleLayers(44'895) : smallLists(31u << 20);
    double ours = 0;
    double peer = 0;
    bool read = false;
    for (auto _ : state) {
        ours = peakMegabytesOf([&] { read = tessaroy::project::readJsonEntryList(text).has_value(); });
        peer = peakMegabytesOf(
            [&] { benchmark::DoNotOptimize(nlohmann::json::parse(text.begin(), text.end())); });
    }
    state.SetLabel(state.range(0) == 0 ? (read ? "44,895 layers, read" : "44,895 layers, refused")
                                       : (read ? "small lists, read" : "small lists, refused"));
    const double record = double(text.size()) / (1024 * 1024);
    state.counters["record_MB"] = record;
    state.counters["peak_MB"] = ours;
    state.counters["x_record"] = ours / record;
    state.counters["peer_peak_MB"] = peer;
}
BENCHMARK(BM_ReadRecordMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

void* operator new(std::size_t size)
{
    void* block = std::malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    noteAllocated(block);
    return block;
}

void operator delete(void* block) noexcept
{
    if (!block)
        return;
    liveBytes -= malloc_usable_size(block);
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    operator delete(block);
}

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
