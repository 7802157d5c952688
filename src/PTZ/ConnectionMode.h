// The transport a VISCA-over-IP driver speaks to its camera over. Any thread.
#pragma once

namespace tessaroy::ptz {

enum class ConnectionMode { udp, tcp };

} // namespace tessaroy::ptz
