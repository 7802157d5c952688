/*
 * Makes the test media by running ffmpeg, or by cutting, zeroing or inventing bytes. What ffmpeg
 * makes goes through one method that uses the file name as a cache key, so names built from
 * parameters must carry each parameter that changes the contents. The cut and damaged files are
 * written again on every call. All files lie in one shared temporary folder.
 */
#include "Platform/Media/MediaFixture.h"

#include "Support/ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace tessaroy::test {

namespace {

// Created on first use and removed with its contents when the program exits, so a returned path is
// good for the whole run.
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

} // namespace

// A file already there is returned without comparing `arguments`, so one name must stand for one
// set of arguments.
QString MediaFixture::make(const QString& name, const QStringList& arguments)
{
    const QString path = folder().filePath(name);
    if (QFile::exists(path))
        return path;
    // The output path goes last because ffmpeg applies the options before it to that output. `-v
    // error` limits the log to the errors printed below.
    const auto ffmpeg = runChildProcess(QStringLiteral("ffmpeg"),
        QStringList {QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error")} + arguments
            + QStringList {path});
    if (ffmpeg.exitCode != 0) {
        qWarning("ffmpeg failed: %s", ffmpeg.errors.constData());
        return {};
    }
    return path;
}

QString MediaFixture::h264Aac()
{
    // A key frame every 15 pictures at 30 fps is one each half second. The text is split at
    // spaces, so no single argument may hold one.
    return make(QStringLiteral("testsrc.mp4"),
        QString(
            "-f lavfi -i testsrc2=size=320x180:rate=30 -f lavfi -i sine=frequency=440:sample_rate=48000 -t 2 "
            "-c:v libx264 -preset ultrafast -g 15 -pix_fmt yuv420p -c:a aac -shortest")
            .split(' '));
}

QString MediaFixture::solidColour(const QString& colour, bool fullRange, const QString& colorSpace,
    const QString& size, const QString& rate)
{
    QStringList arguments
        = QString("-f lavfi -i color=c=%1:size=%2:rate=%3 -t 1 -c:v libx264 -preset ultrafast")
              .arg(colour, size, rate)
              .split(' ');
    arguments << QStringLiteral("-pix_fmt")
              << (fullRange ? QStringLiteral("yuvj420p") : QStringLiteral("yuv420p"));
    arguments << QStringLiteral("-color_range") << (fullRange ? QStringLiteral("pc") : QStringLiteral("tv"));
    if (!colorSpace.isEmpty())
        arguments << QStringLiteral("-colorspace") << colorSpace;
    // The defaults with "gray" give "gray-video-untagged-64x36-30.mp4". A rate such as 30000/1001
    // becomes 30000_1001, since a slash would name a subfolder.
    const QString name
        = QString("%1-%2-%3-%4-%5.mp4")
              .arg(colour, fullRange ? "full" : "video", colorSpace.isEmpty() ? "untagged" : colorSpace, size,
                  QString(rate).replace('/', '_'));
    return make(name, arguments);
}

QString MediaFixture::colourSequence(
    const QStringList& colours, const QString& secondsEach, const QString& size)
{
    QStringList arguments;
    QString inputs;
    // One lavfi input per colour. Two colours leave `inputs` as "[0][1]", and the filter becomes
    // "[0][1]concat=n=2:v=1".
    for (int i = 0; i < colours.size(); ++i) {
        arguments << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
                  << QString("color=c=%1:size=%2:rate=30:d=%3").arg(colours[i], size, secondsEach);
        inputs += QString("[%1]").arg(i);
    }
    arguments << QStringLiteral("-filter_complex") << inputs + QString("concat=n=%1:v=1").arg(colours.size());
    arguments
        << QString("-c:v libx264 -preset ultrafast -g 10 -pix_fmt yuv420p -colorspace bt470bg").split(' ');
    return make(QString("%1-%2-%3.mp4").arg(colours.join('-'), secondsEach, size), arguments);
}

QString MediaFixture::garbage()
{
    const QString path = folder().filePath(QStringLiteral("garbage.mp4"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        QByteArray bytes(64 * 1024, '\0');
        // The fixed seed gives the same bytes on every run; the bound is exclusive, so values run
        // from 0 to 255.
        QRandomGenerator generator(7);
        for (auto& byte : bytes)
            byte = char(generator.bounded(256));
        file.write(bytes);
    }
    return path;
}

QString MediaFixture::truncated()
{
    const QString source = h264Aac();
    const QString path = folder().filePath(QStringLiteral("truncated.mp4"));
    QFile in(source);
    QFile out(path);
    // ffmpeg writes an MP4's index after the media data by default, so the first half lacks it.
    if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
        out.write(in.read(in.size() / 2));
    return path;
}

QString MediaFixture::damagedPicture()
{
    const QString source = make(QStringLiteral("pictures.avi"),
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("testsrc=size=64x36:rate=30"), QStringLiteral("-t"), QStringLiteral("1"),
            QStringLiteral("-c:v"), QStringLiteral("mjpeg"), QStringLiteral("-pix_fmt"),
            QStringLiteral("yuvj420p")});
    QFile in(source);
    if (source.isEmpty() || !in.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = in.readAll();
    const QByteArray pictureStart("\xff\xd8\xff", 3);
    // Starting at -1 lets the first search begin at byte 0; the sixteenth pass leaves the start of
    // the sixteenth picture.
    qsizetype damaged = -1;
    for (int picture = 0; picture < 16; ++picture)
        damaged = bytes.indexOf(pictureStart, damaged + 1);
    const qsizetype next = bytes.indexOf(pictureStart, damaged + 1);
    if (damaged < 0 || next < 0)
        return {};
    // The next picture's chunk header stays.
    const qsizetype length = next - 8 - damaged;
    // An AVI chunk header takes 8 bytes, hence the 8 left out of `length`. The replacement is as
    // long as what it replaces, so later offsets and the file's index still hold.
    bytes.replace(damaged, length, QByteArray(length, '\0'));
    const QString path = folder().filePath(QStringLiteral("damaged-picture.avi"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return {};
    return path;
}

QString MediaFixture::namedPipe()
{
    const QString path = folder().filePath(QStringLiteral("pipe.mp4"));
    // mkfifo fails on a path that exists, so a second call reuses the pipe.
    if (!QFile::exists(path))
        ::mkfifo(QFile::encodeName(path).constData(), 0600);
    return path;
}

QString MediaFixture::cut(const QString& source, const QString& name, double from, double to)
{
    const QString path = folder().filePath(name);
    QFile in(source);
    QFile out(path);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return {};
    constexpr qint64 transportPacket = 188;
    // Rounds down to a whole packet: 300 becomes 188. A `from` of 0 stays 0, so other containers
    // can be cut at their end. `end` is not rounded and may split a packet.
    const qint64 begin = qint64(double(in.size()) * from) / transportPacket * transportPacket;
    const qint64 end = qint64(double(in.size()) * to);
    in.seek(begin);
    out.write(in.read(end - begin));
    return path;
}

QString MediaFixture::audioOnly()
{
    return make(QStringLiteral("tone.m4a"),
        QString("-f lavfi -i sine=frequency=440:sample_rate=48000 -t 1 -c:a aac").split(' '));
}

QString MediaFixture::rawVideo()
{
    // 640 x 360 x 1.5 bytes x 30 pictures is 10,368,000 bytes.
    return make(QStringLiteral("long.avi"),
        QString("-f lavfi -i testsrc2=size=640x360:rate=30 -t 1 -c:v rawvideo -pix_fmt yuv420p").split(' '));
}

} // namespace tessaroy::test
