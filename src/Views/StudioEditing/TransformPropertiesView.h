// The summary of a selection of several studio objects: "Multi-Selection", how many ids are
// selected, and "Delete All", which removes every selected studio object from the stage in the
// stage's order (ids of anything else are passed over) but the locked ones, which the stage keeps.
// Main thread only; the studio manager outlives it.
#pragma once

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
    TransformPropertiesView(std::set<QUuid> selectedObjects, studio::VirtualStudioManager& studioManager,
        QWidget* parent = nullptr);

    void deleteAll();

private:
    std::set<QUuid> m_selectedObjects;
    studio::VirtualStudioManager& m_studioManager;
};

} // namespace tessaroy::views
