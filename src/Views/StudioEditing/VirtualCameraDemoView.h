// The virtual camera test panel: a stage of its own (nothing here reaches the production), its
// cameras in a list, "Add Test Camera" (numbered, 2 m further back each), the picked camera's node
// position in three fields (the user's locale, two fraction digits at most; text that is no finite
// number is refused and the field shows the position again) and "Set Active", which makes the
// picked camera the only active one. Main thread only; owns its studio manager.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"

#include <QUuid>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tessaroy::studio {
class VirtualCamera;
class VirtualStudioManager;
} // namespace tessaroy::studio

namespace tessaroy::views {

class VirtualCameraDemoView final : public QWidget {
    Q_OBJECT
public:
    explicit VirtualCameraDemoView(QWidget* parent = nullptr);
    ~VirtualCameraDemoView() override;

    studio::VirtualStudioManager& studioManager() const { return *m_studioManager; }
    void addTestCamera();
    void selectCamera(const QUuid& id);
    std::shared_ptr<studio::VirtualCamera> selectedCamera() const;

private:
    void rebuildList();
    void refreshSelection();
    void commitCoordinate(int component);

    std::unique_ptr<studio::VirtualStudioManager> m_studioManager;
    std::optional<QUuid> m_selectedCameraID;
    QVBoxLayout* m_listLayout;
    QList<QPushButton*> m_entries;
    QWidget* m_detail;
    QLabel* m_selectedName;
    QLineEdit* m_coordinates[3];
    QLabel* m_placeholder;
    platform::SubscriptionBag m_subscriptions;
    platform::SubscriptionBag m_cameraSubscriptions;
};

} // namespace tessaroy::views
