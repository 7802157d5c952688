// Words an error that reaches the user as an alert's title, a one-sentence message and, mostly,
// a suggestion. Transport failures are recognised by their kind, every other error by keywords
// in its description. Stateless; any thread.
#pragma once

#include "Platform/Net/NetError.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace tessaroy::app {

class UserFriendlyError {
public:
    struct Wording {
        QString title;
        QString message;
        std::optional<QString> suggestion;

        bool operator==(const Wording&) const = default;
    };

    UserFriendlyError() = delete;

    static Wording message(const platform::NetError& error);
    // Any other error, by its description.
    static Wording message(QStringView description);

    // The message, then a blank line and the suggestion when there is one.
    template<typename Error>
    static QString fullMessage(const Error& error)
    {
        return joined(message(error));
    }
    template<typename Error>
    static QString shortMessage(const Error& error)
    {
        return message(error).message;
    }

private:
    static QString joined(const Wording& wording);
};

} // namespace tessaroy::app
