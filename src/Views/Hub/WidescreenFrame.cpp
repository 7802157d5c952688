/*
 * Expands in width and marks its size policy as height-for-width, so layouts derive the height.
 */
#include "Views/Hub/WidescreenFrame.h"

namespace tessaroy::views {

WidescreenFrame::WidescreenFrame(QWidget* parent)
    : QFrame(parent)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

} // namespace tessaroy::views
