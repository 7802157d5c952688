// What the director knows of a PTZ camera's control link, as its Cameras card shows it. A plain
// value; any thread.
#pragma once

namespace tessaroy::director {

enum class PTZLink {
    // The camera answered its last position inquiry.
    connected,
    // The link is open but the camera missed its last inquiry.
    notAnswering,
    // The link could not open, or the camera's reply was a failure.
    disconnected,
    // The director is off and asks the camera nothing: its last answer is no news of the link.
    notAsked,
};

} // namespace tessaroy::director
