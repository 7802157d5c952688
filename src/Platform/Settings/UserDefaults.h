// The user's preferences as key/value pairs in one settings file (an INI file under the
// user's config folder for the application, or a given path for isolated stores).
//
// Keys are stored exactly as given ("com.tessaroy.recentProjects", "rtmpURL"); values are
// anything QVariant carries. Writes are buffered and reach the file on sync() or at
// destruction; the file is replaced atomically, so a crash keeps the old or the new one.
//
// Never put secrets here (tokens, stream keys, passwords): the file is plain text. They go
// to a SecretStore.
//
// Thread: an instance belongs to the thread that created it; standard() to the main
// thread. Two instances on one file share Qt's in-process cache and see each other's writes.
#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

namespace tessaroy::platform {

class UserDefaults {
public:
    // An isolated store in the INI file at `filePath` (created on the first write).
    explicit UserDefaults(const QString& filePath);

    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The application's own store: organisation "Tessaroy", application "Tessaroy".
    static UserDefaults& standard();

    bool contains(const QString& key) const;

    // The stored value converted to T, or `fallback` when the key is missing or the value
    // does not convert.
    template<typename T>
    T value(const QString& key, const T& fallback = T {}) const
    {
        const QVariant stored = m_settings.value(key);
        if (!stored.isValid() || !stored.canConvert<T>())
            return fallback;
        return stored.value<T>();
    }

    QString string(const QString& key, const QString& fallback = {}) const;
    QByteArray data(const QString& key, const QByteArray& fallback = {}) const;
    bool boolValue(const QString& key, bool fallback = false) const;
    qint64 integer(const QString& key, qint64 fallback = 0) const;
    double doubleValue(const QString& key, double fallback = 0.0) const;

    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);

    // Writes pending changes to the file now; false when the file could not be written.
    bool sync();

private:
    struct StandardTag { };
    explicit UserDefaults(StandardTag);

    mutable QSettings m_settings;
};

} // namespace tessaroy::platform
