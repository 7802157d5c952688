// "mediaReferences.json" as ProjectBundle reads it. A list that decodes encodes back to an equal
// value, and every path a reference resolves to stays inside the bundle unless it is a linked
// file's own absolute path.
#include "Platform/Json/JsonCodec.h"
#include "Project/MediaSource.h"
#include "Project/ProjectMediaReference.h"
#include "Targets/FuzzCheck.h"

#include <QFileInfo>

namespace tessaroy::fuzz {

void fuzzMediaReferences(Bytes input)
{
    const QByteArrayView file(input.data(), qsizetype(input.size()));
    const auto references = platform::decodeFromJson<QList<project::ProjectMediaReference>>(file);
    if (!references)
        return;
    const auto encoded = platform::encodeAsJson(*references);
    fuzzCheck(encoded.has_value(), "decoded references encode");
    if (encoded) {
        const auto again = platform::decodeFromJson<QList<project::ProjectMediaReference>>(*encoded);
        fuzzCheck(again && *again == *references, "decoded references encode back to an equal value");
    }

    const QString bundle = QStringLiteral("/nonexistent/Fuzzed.tsproj");
    for (const auto& reference : *references) {
        const auto path = project::resolveMediaPath(reference, bundle);
        if (!path)
            continue;
        const bool ownAbsolutePath
            = !reference.relativePath && QFileInfo(reference.resolvedPath()).isAbsolute();
        fuzzCheck(ownAbsolutePath || path->startsWith(bundle + QLatin1Char('/')),
            "a resolved media path stays inside the bundle");
    }
}

} // namespace tessaroy::fuzz
