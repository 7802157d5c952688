/*
 * Turns an error's kind into its text: four kinds put a fixed lead before the stored message, the
 * other two ignore it.
 */
#include "Streaming/StreamingEngineError.h"

namespace tessaroy::streaming {

QString StreamingEngineError::errorDescription() const
{
    switch (kind_) {
    case Kind::connectionFailed:
        return QStringLiteral("Connection failed: ") + message_;
    case Kind::sampleBufferCreationFailed:
        return QStringLiteral("Sample buffer creation failed: ") + message_;
    case Kind::pixelBufferCreationFailed:
        return QStringLiteral("Pixel buffer creation failed: ") + message_;
    case Kind::configurationInvalid:
        return QStringLiteral("Configuration invalid: ") + message_;
    case Kind::notPublishing:
        return QStringLiteral("Stream is not currently publishing");
    // Falls to the return below, so every path yields a text; without a default label, compilers
    // can warn about an unhandled kind.
    case Kind::cancelled:
        break;
    }
    return QStringLiteral("Stream start was cancelled");
}

} // namespace tessaroy::streaming
