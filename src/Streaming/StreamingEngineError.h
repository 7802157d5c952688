// Why the streaming engine refused an operation, with the text the user reads. A plain value; any
// thread.
#pragma once

#include <QString>

namespace tessaroy::streaming {

class StreamingEngineError {
public:
    enum class Kind {
        connectionFailed,
        sampleBufferCreationFailed,
        pixelBufferCreationFailed,
        configurationInvalid,
        notPublishing,
        // A stop came before the start had finished; the stop stands.
        cancelled,
    };

    static StreamingEngineError connectionFailed(QString message) { return {Kind::connectionFailed, message}; }
    static StreamingEngineError sampleBufferCreationFailed(QString message)
    {
        return {Kind::sampleBufferCreationFailed, message};
    }
    static StreamingEngineError pixelBufferCreationFailed(QString message)
    {
        return {Kind::pixelBufferCreationFailed, message};
    }
    static StreamingEngineError configurationInvalid(QString message)
    {
        return {Kind::configurationInvalid, message};
    }
    static StreamingEngineError notPublishing() { return {Kind::notPublishing, QString()}; }
    static StreamingEngineError cancelled() { return {Kind::cancelled, QString()}; }

    Kind kind() const { return kind_; }
    const QString& message() const { return message_; }
    // "Connection failed: " and the message, "Stream is not currently publishing", ...
    QString errorDescription() const;

private:
    StreamingEngineError(Kind kind, QString message)
        : kind_(kind)
        , message_(std::move(message))
    {
    }

    Kind kind_;
    QString message_;
};

} // namespace tessaroy::streaming
