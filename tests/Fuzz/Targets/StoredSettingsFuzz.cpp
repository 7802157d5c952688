// The user's settings file, whatever it holds, as the program reads it at start: every key reads as
// any type without harm, and what the OSC listener takes from it saves and loads back as itself.
#include "Control/OSC/OSCAccess.h"
#include "Platform/Settings/UserDefaults.h"
#include "Targets/FuzzCheck.h"

#include <QFile>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>

namespace tessaroy::fuzz {

void fuzzStoredSettings(Bytes input)
{
    static const QTemporaryDir folder;
    static int run = 0;
    // A new file each run: stores of one file share Qt's in-process cache.
    const QString path = folder.filePath(QStringLiteral("settings-%1.ini").arg(run++));
    {
        QFile file(path);
        fuzzCheck(file.open(QIODevice::WriteOnly), "the settings file is written");
        file.write(reinterpret_cast<const char*>(input.data()), qsizetype(input.size()));
    }
    {
        const platform::UserDefaults stored(path);
        for (const QString& key : QSettings(path, QSettings::IniFormat).allKeys()) {
            std::ignore = stored.string(key);
            std::ignore = stored.data(key);
            std::ignore = stored.integer(key);
            std::ignore = stored.doubleValue(key);
            std::ignore = stored.boolValue(key);
            std::ignore = stored.value<QRect>(key);
            std::ignore = stored.value<QStringList>(key);
        }
        const control::OSCAccess access = control::OSCAccess::load(stored);
        const QString savedPath = path + QStringLiteral(".saved");
        {
            platform::UserDefaults saved(savedPath);
            access.save(saved);
            fuzzCheck(saved.sync(), "the settings save");
        }
        fuzzCheck(control::OSCAccess::load(platform::UserDefaults(savedPath)) == access,
            "the OSC access read from a file saves and loads back as itself");
        QFile::remove(savedPath);
    }
    QFile::remove(path);
}

} // namespace tessaroy::fuzz
