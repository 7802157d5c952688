// Media files as the player and the picture reader open them: the input is the file. Each pass
// ends with a value or an error in bounded time, and never ends the program.
#include "Platform/Media/MediaPlayer.h"
#include "Platform/Media/VideoPictureReader.h"
#include "Support/EventLoop.h"
#include "Targets/FuzzCheck.h"

#include <QFile>
#include <QTemporaryDir>

#include <chrono>

namespace tessaroy::fuzz {

namespace {

constexpr std::chrono::seconds bound(10);

} // namespace

void fuzzMediaFile(Bytes input)
{
    static const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fuzzed.media"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        file.write(reinterpret_cast<const char*>(input.data()), qsizetype(input.size()));
    }
    const std::string name = QFile::encodeName(path).toStdString();

    const auto started = std::chrono::steady_clock::now();
    (void)platform::VideoPictureReader::pictureAt(name, platform::MediaTime(1, 2));
    fuzzCheck(std::chrono::steady_clock::now() - started < bound, "the picture reader ends in bounded time");

    platform::MediaPlayer player(name);
    const bool settled
        = test::spinUntil([&] { return player.status() != platform::MediaPlayerStatus::unknown; }, bound);
    fuzzCheck(settled, "the player opens or fails in bounded time");
    fuzzCheck(player.status() != platform::MediaPlayerStatus::failed || player.error().has_value(),
        "a failed player says why");
    if (player.status() == platform::MediaPlayerStatus::readyToPlay) {
        player.play();
        test::spinFor(std::chrono::milliseconds(30));
        player.seek(platform::MediaTime(1, 4));
        test::spinFor(std::chrono::milliseconds(20));
    }
}

} // namespace tessaroy::fuzz
