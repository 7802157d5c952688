// The studio set-ups the production can build a virtual scene for; `custom` builds none.
#pragma once

namespace tessaroy::project {

enum class StudioTemplate { news, talkShow, podcast, concert, productDemo, gaming, custom };

} // namespace tessaroy::project
