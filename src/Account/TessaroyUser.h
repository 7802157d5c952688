// The signed-in user's record as the account service reports it. Lives in memory only: fetched
// again after every sign-in and every launch. A value; any thread.
#pragma once

#include <QString>

namespace tessaroy::account {

struct TessaroyUser {
    QString id;
    QString email;
    // The display name, or the e-mail address up to its "@" when the account has none.
    QString name;

    bool operator==(const TessaroyUser&) const = default;
};

} // namespace tessaroy::account
