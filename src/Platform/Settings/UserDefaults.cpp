/*
 * Wraps one INI-format QSettings object in typed getters that return the caller's fallback when a
 * key is missing or its value does not convert. Strings and byte arrays go through the value()
 * template, while booleans and numbers are parsed here, because an INI file hands them back as
 * text.
 */
#include "Platform/Settings/UserDefaults.h"

namespace tessaroy::platform {

UserDefaults::UserDefaults(const QString& filePath)
    : m_settings(filePath, QSettings::IniFormat)
{
}

UserDefaults::UserDefaults(StandardTag)
    : m_settings(
        QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tessaroy"), QStringLiteral("Tessaroy"))
{
}

UserDefaults& UserDefaults::standard()
{
    static UserDefaults defaults {StandardTag {}};
    return defaults;
}

bool UserDefaults::contains(const QString& key) const
{
    return m_settings.contains(key);
}

QString UserDefaults::string(const QString& key, const QString& fallback) const
{
    return value<QString>(key, fallback);
}

QByteArray UserDefaults::data(const QString& key, const QByteArray& fallback) const
{
    return value<QByteArray>(key, fallback);
}

bool UserDefaults::boolValue(const QString& key, bool fallback) const
{
    const QVariant stored = m_settings.value(key);
    if (!stored.isValid())
        return fallback;
    // The INI file gives strings back; only the spellings we write count as booleans.
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool();
    // " TRUE " reads as true, but "yes" gives the fallback, where QVariant's own conversion would
    // turn it into true.
    const QString text = stored.toString().trimmed().toLower();
    if (text == u"true" || text == u"1")
        return true;
    if (text == u"false" || text == u"0")
        return false;
    return fallback;
}

qint64 UserDefaults::integer(const QString& key, qint64 fallback) const
{
    bool ok = false;
    // A missing key gives an invalid QVariant, which leaves ok false, so missing and unparsable
    // values such as "12px" share one path.
    const qint64 number = m_settings.value(key).toLongLong(&ok);
    return ok ? number : fallback;
}

double UserDefaults::doubleValue(const QString& key, double fallback) const
{
    bool ok = false;
    const double number = m_settings.value(key).toDouble(&ok);
    return ok ? number : fallback;
}

void UserDefaults::setValue(const QString& key, const QVariant& value)
{
    m_settings.setValue(key, value);
}

void UserDefaults::remove(const QString& key)
{
    m_settings.remove(key);
}

bool UserDefaults::sync()
{
    // sync() returns nothing, so the outcome has to be read from status() afterwards.
    m_settings.sync();
    return m_settings.status() == QSettings::NoError;
}

} // namespace tessaroy::platform
