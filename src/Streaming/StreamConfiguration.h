// The settings of one publish: where to, under which key, and the video, audio and automatic
// reconnection parameters. A plain value; any thread. The key is a secret: it travels in this
// record to the RTMP client and is never logged, shown or stored from here.
#pragma once

#include <QSizeF>
#include <QString>

namespace tessaroy::streaming {

struct StreamConfiguration {
    struct VideoSettings {
        QSizeF resolution {1920.0, 1080.0}; // pixels
        double frameRate = 30.0;
        int bitrate = 2'500'000; // bits per second
        int keyFrameInterval = 30; // frames
        QString codecType = QStringLiteral("H.264");

        static const VideoSettings& defaults();
    };

    struct AudioSettings {
        double sampleRate = 48'000.0;
        int channelCount = 2;
        int bitrate = 128'000; // bits per second
        QString codecType = QStringLiteral("AAC");

        static const AudioSettings& defaults();
    };

    struct ReconnectionSettings {
        bool enabled = true;
        int maxAttempts = 5;
        double initialDelay = 1.0; // seconds
        double maxDelay = 30.0; // seconds
        double backoffMultiplier = 2.0;

        static const ReconnectionSettings& defaults();
    };

    QString rtmpURL;
    QString streamKey;
    VideoSettings videoSettings;
    AudioSettings audioSettings;
    ReconnectionSettings reconnectionSettings;

    static const StreamConfiguration& defaults();
};

} // namespace tessaroy::streaming
