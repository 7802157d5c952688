// Why the media library could not do what it was asked: the four cases of the library with their
// fixed texts. Failures of the file system and the decoder arrive as `copyFailed` and
// `metadataExtractionFailed` carrying the platform's own text. A plain value; any thread.
#pragma once

#include <QString>

namespace tessaroy::media {

struct MediaError {
    enum class Kind { unsupportedFormat, copyFailed, metadataExtractionFailed, noProjectURL };

    Kind kind = Kind::noProjectURL;
    QString detail;

    static MediaError noProjectURL() { return {Kind::noProjectURL, {}}; }
    static MediaError copyFailed(QString detail) { return {Kind::copyFailed, std::move(detail)}; }
    static MediaError metadataExtractionFailed(QString detail)
    {
        return {Kind::metadataExtractionFailed, std::move(detail)};
    }
    static MediaError unsupportedFormat(QString detail) { return {Kind::unsupportedFormat, std::move(detail)}; }

    // "Unsupported media format: …", "Failed to copy media: …", "Failed to extract metadata: …",
    // "No project URL specified".
    QString errorDescription() const;

    bool operator==(const MediaError&) const = default;
};

} // namespace tessaroy::media
