// Cuts a fragmented movie that stopped mid-write (a full disk) back to a form every reader opens: a
// torn box other than the media data (a fragment's index, say) makes readers refuse the whole file,
// while a torn media box after a whole index still plays to where it stops. Only the torn index box
// goes; nothing readable is removed. Runs on the caller's thread, on a file no one writes any more.
#pragma once

#include <QString>

#include <expected>

namespace tessaroy::recording {

class FragmentedMovieTrim {
public:
    // The size the file has afterwards, or the reason it could not be read or cut.
    static std::expected<qint64, QString> trimTornIndex(const QString& path);
};

} // namespace tessaroy::recording
