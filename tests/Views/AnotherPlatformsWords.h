// Whether a shown text names another platform's keys (⌘ ⌥ ⇧ ⌫) or graphics ("Metal"): the views'
// texts use the desktop's key names and say what this system does.
#pragma once

#include <QString>

namespace tessaroy::test {

inline bool namesAnotherPlatform(const QString& text)
{
    for (const QChar key : {u'⌘', u'⌥', u'⇧', u'⌫'})
        if (text.contains(key))
            return true;
    return text.contains(QStringLiteral("Metal"));
}

} // namespace tessaroy::test
