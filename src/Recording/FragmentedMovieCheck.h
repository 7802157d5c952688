// Whether a file is a fragmented movie as the recorder writes them: a regular file (not a link) that
// opens with a file-type box and whose movie box announces fragments. Only such a file is rewritten
// after a crash; anything else a journal may name is left as it is. Any thread; reads only the boxes'
// headers.
#pragma once

#include <QString>

namespace tessaroy::recording {

class FragmentedMovieCheck {
public:
    static bool isFragmentedMovie(const QString& path);
};

} // namespace tessaroy::recording
