// The summary of a selection of several studio objects: "Multi-Selection", how many ids are
// selected, and "Delete All", which removes every selected studio object from the stage in the
// stage's order (ids of anything else are passed over) but the locked ones, which the stage keeps.
// Main thread only; the studio manager outlives it.
#pragma once

#include "Platform/Observe/Published.h"

#include <QUuid>
#include <QWidget>

#include <set>

namespace tessaroy::studio {
class VirtualStudioManager;
}

namespace tessaroy::views {

class TransformPropertiesView final : public QWidget {
    Q_OBJECT
public:
    // `askedOn`: the selection of the screen it shows on, which tells a refusal of "Delete All".
    TransformPropertiesView(std::set<QUuid> selectedObjects, studio::VirtualStudioManager& studioManager,
        const platform::Published<std::set<QUuid>>& askedOn, QWidget* parent = nullptr);

    void deleteAll();

private:
    std::set<QUuid> m_selectedObjects;
    studio::VirtualStudioManager& m_studioManager;
    const platform::Published<std::set<QUuid>>& m_askedOn;
};

} // namespace tessaroy::views
