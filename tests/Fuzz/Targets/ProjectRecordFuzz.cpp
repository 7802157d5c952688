// The record files of a project bundle, as ProjectBundle reads them: the first byte picks the
// record, the rest is its file. A record that decodes must encode back to an equal value, before
// and after it is brought into the model's ranges.
#include "Platform/Json/JsonCodec.h"
#include "Project/ProjectBundle.h"
#include "Project/ProjectValueRanges.h"
#include "Targets/FuzzCheck.h"

namespace tessaroy::fuzz {

namespace {

template<class T>
void checkRoundTrip(const T& record)
{
    const auto encoded = platform::encodeAsJson(record);
    fuzzCheck(encoded.has_value(), "a decoded record encodes");
    if (!encoded)
        return;
    const auto decoded = platform::decodeFromJson<T>(*encoded);
    fuzzCheck(decoded.has_value(), "an encoded record decodes");
    fuzzCheck(decoded && *decoded == record, "a decoded record encodes back to an equal value");
}

// Decodes `file` into `record` when it is one, checking the round trip.
template<class T>
void decodeInto(QByteArrayView file, T& record)
{
    auto decoded = platform::decodeFromJson<T>(file);
    if (!decoded)
        return;
    checkRoundTrip(*decoded);
    record = std::move(*decoded);
}

} // namespace

void fuzzProjectRecord(Bytes input)
{
    if (input.empty())
        return;
    const QByteArrayView file(input.data() + 1, qsizetype(input.size() - 1));
    project::BundleRecords records;
    switch (input[0] % 5) {
    case 0:
        decodeInto(file, records.manifest);
        break;
    case 1:
        decodeInto(file, records.timeline);
        break;
    case 2:
        decodeInto(file, records.routing);
        break;
    case 3:
        decodeInto(file, records.mixer);
        break;
    case 4:
        decodeInto(file, records.effects);
        break;
    }
    project::ProjectValueRanges::clamp(records);
    checkRoundTrip(records.timeline);
    checkRoundTrip(records.routing);
    checkRoundTrip(records.mixer);
    for (const auto& layer : records.timeline.layers)
        fuzzCheck(layer.opacity >= 0 && layer.opacity <= 1, "a loaded opacity lies in 0...1");
    for (const auto& sequence : records.timeline.sequences)
        fuzzCheck(
            sequence.duration >= 0 && sequence.startTime >= 0, "a loaded sequence has no negative time");
}

} // namespace tessaroy::fuzz
