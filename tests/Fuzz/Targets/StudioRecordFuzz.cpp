// The studio set file of a project, as the project bridge reads it: a set that is taken encodes
// and decodes back to an equal set, and a stage built from it reads back as that set but for the
// objects it says it left out; any other file is refused whole.
#include "Platform/Json/JsonText.h"
#include "Studio/StudioSet.h"
#include "Studio/VirtualStudioManager.h"
#include "Targets/FuzzCheck.h"

namespace tessaroy::fuzz {

void fuzzStudioRecord(Bytes input)
{
    const auto document = platform::decodeJson(
        QByteArrayView(reinterpret_cast<const char*>(input.data()), qsizetype(input.size())));
    if (!document)
        return;
    const auto set = studio::StudioSet::fromJson(*document);
    if (!set)
        return;
    const auto encoded = platform::encodeJson(set->toJson());
    fuzzCheck(encoded.has_value(), "a taken set encodes");
    if (!encoded)
        return;
    const auto again = platform::decodeJson(*encoded);
    fuzzCheck(again.has_value(), "an encoded set is JSON");
    if (!again)
        return;
    const auto decoded = studio::StudioSet::fromJson(*again);
    fuzzCheck(decoded && *decoded == *set, "a taken set encodes back to an equal one");

    studio::VirtualStudioManager stage;
    const QList<studio::StudioSet::Object> leftOut = stage.buildSet(*set);
    studio::StudioSet shown = *set;
    shown.previewCameraID = shown.programCameraID = std::nullopt;
    for (const auto& object : leftOut)
        shown.objects.removeOne(object);
    fuzzCheck(stage.stageSet() == shown, "a built stage reads back as its set");
}

} // namespace tessaroy::fuzz
