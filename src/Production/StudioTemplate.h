// The studio templates a production can be set up from. A plain value.
#pragma once

namespace tessaroy::production {

enum class StudioTemplate { news, talkShow, podcast, concert, productDemo, gaming, custom };

} // namespace tessaroy::production
