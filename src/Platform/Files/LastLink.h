// Whether a link as the last name of a path is followed on opening. A file or folder the operator
// chose may be reached through a link; one of ours, at a path we made, never is.
#pragma once

namespace tessaroy::platform {

enum class LastLink { refused, followed };

} // namespace tessaroy::platform
