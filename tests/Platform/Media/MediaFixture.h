// Small media files made by ffmpeg at test time, once per test program, in a temporary folder.
#pragma once

#include <QString>
#include <QStringList>

namespace tessaroy::test {

class MediaFixture {
public:
    // The file named `name` made with `arguments` (everything between "ffmpeg -y" and the output path);
    // an empty string when ffmpeg fails.
    static QString make(const QString& name, const QStringList& arguments);

    // Two seconds of 320x180 H.264 at 30 fps, yuv420p (video range), with a 440 Hz AAC tone.
    static QString h264Aac();
    // One second of a solid colour at `size`, H.264; `fullRange` selects yuvj420p, `colorSpace` tags the
    // stream ("bt709", "bt470bg", "bt2020nc" or empty).
    static QString solidColour(const QString& colour, bool fullRange, const QString& colorSpace,
        const QString& size = QStringLiteral("64x36"), const QString& rate = QStringLiteral("30"));
    // `colours` one after another, `secondsEach` each, at `size`: H.264, 30 fps, video range, BT.601,
    // a key frame every ten pictures.
    static QString colourSequence(const QStringList& colours, const QString& secondsEach,
        const QString& size = QStringLiteral("64x36"));
    // Bytes no demuxer takes for media.
    static QString garbage();
    // A real file cut short inside its data.
    static QString truncated();
    // One second of 64x36 intra-only pictures (MJPEG in AVI, 30 fps) whose sixteenth picture's bytes are
    // zeroed, so that no decoder finds a picture in that sample; the others decode.
    static QString damagedPicture();
    // A named pipe called "pipe.mp4" that nothing writes to: reading it would wait for good.
    static QString namedPipe();
    // The bytes of `source` from `from` to `to` (fractions of its size) as `name`; the start is kept on a
    // transport-stream packet boundary, as a capture that begins mid-stream would be.
    static QString cut(const QString& source, const QString& name, double from, double to);
    // Audio only.
    static QString audioOnly();
    // One second of 640x360 uncompressed video in AVI, "long.avi": about ten mebibytes to copy.
    static QString rawVideo();
};

} // namespace tessaroy::test
