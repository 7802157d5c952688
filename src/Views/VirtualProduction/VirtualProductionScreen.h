// The virtual production screen that the main window shows in virtual mode: the stage in a live
// 3D viewport with its axis compass, the tool column with its add menu, the asset drawer, the
// "Studio Tools" and scene panels on either side, the floating "Studio Objects" window, the key messages, the
// command palette, the LED-wall camera-feed modal and, in the top trailing corner over everything, the
// performance readout. Its keys drive the transform tools. Built afresh on each entry into virtual mode; the
// stage, its feeds and their loops belong to the production and outlive it. Main thread only.
#pragma once

#include "Views/VirtualProduction/KeyboardFeedbackController.h"
#include "Views/VirtualProduction/LEDWallCameraFeedModal.h"
#include "Views/VirtualProduction/VirtualProductionParts.h"
#include "Views/VirtualProduction/VirtualProductionState.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <memory>
#include <optional>

namespace tessaroy::production {
class UnifiedProductionManager;
}

namespace tessaroy::studio {
class StudioAsset;
class StudioObject;
class TransformController;
} // namespace tessaroy::studio

namespace tessaroy::views {

class DraggableObjectMenu;
class DraggableResizableWindow;
class OutlinerRequests;
class PerformanceOverlay;
class StudioToolbar;
class Viewport3DCompass;
class Viewport3DView;
class VirtualProductionKeys;

class VirtualProductionScreen final : public QWidget {
    Q_OBJECT
public:
    explicit VirtualProductionScreen(production::UnifiedProductionManager& production,
        VirtualProductionParts parts = {}, QWidget* parent = nullptr);
    ~VirtualProductionScreen() override;

    VirtualProductionState& state() { return m_state; }
    Viewport3DView& viewport() { return *m_viewport; }
    VirtualProductionKeys& keys() { return *m_keys; }
    KeyboardFeedbackController& keyboardFeedback() { return m_keyboardFeedback; }
    studio::TransformController& transformController() { return *m_transformController; }
    LEDWallCameraFeedModal* cameraFeedModal() const { return m_cameraFeedModal; }
    StudioToolbar& toolbar() { return *m_toolbar; }
    DraggableObjectMenu& assetDrawer() { return *m_assetDrawer; }
    PerformanceOverlay& performanceOverlay() { return *m_performanceOverlay; }
    // None while the object browser is not shown.
    DraggableResizableWindow* objectBrowser() const;

    // The tool column's add: the asset at a random spot of the stage (x and z from -5 to 5, y
    // from 0 to 3) by its kind, whatever the tool; then the Select tool.
    void handleAddObject(studio::StudioTool tool, const studio::StudioAsset& asset);

    // Shows the feed (by id) on the wall with its live loop, or takes the wall's feed off.
    void handleCameraFeedConnection(
        std::optional<QUuid> feedID, const std::shared_ptr<studio::StudioObject>& ledWall);
    void testLEDWallMaterials();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Tells the menu bar the studio's tools are there or gone.
    void announceShown(bool shown);
    void observeNotifications();
    std::shared_ptr<studio::StudioObject> stageObject(const void* object) const;
    QWidget* panelFrame(QWidget* header, QWidget* content, const char* objectName, int width);
    QWidget* rightPanelContent();
    void followObjectBrowser();
    void followInspectedObject();
    void followCameraFeedModal();
    // A side panel slides from or to its own edge while it fades in or out.
    void slidePanel(QWidget* panel, bool leadingEdge, bool shown);
    // The palette fades in as it opens.
    void fadeIn(QWidget* widget);
    // The part of the screen the side panels leave to the view.
    QRect freeArea() const;
    void layOut();
    void placePerformanceOverlay();

    production::UnifiedProductionManager& m_production;
    VirtualProductionParts m_parts;
    VirtualProductionState m_state;
    KeyboardFeedbackController m_keyboardFeedback;
    std::unique_ptr<studio::TransformController> m_transformController;
    std::unique_ptr<VirtualProductionKeys> m_keys;
    std::unique_ptr<OutlinerRequests> m_outlinerRequests;
    Viewport3DView* m_viewport = nullptr;
    Viewport3DCompass* m_compass = nullptr;
    QWidget* m_leftPanel = nullptr;
    QWidget* m_rightPanel = nullptr;
    QWidget* m_inspectorSlot = nullptr;
    QPointer<QWidget> m_inspector;
    // What the inspector slot shows, and for which ids.
    enum class Inspected { nothing, object, summary, camera };
    Inspected m_inspectedKind = Inspected::nothing;
    std::set<QUuid> m_inspectedIDs;
    StudioToolbar* m_toolbar = nullptr;
    DraggableObjectMenu* m_assetDrawer = nullptr;
    QPointer<DraggableResizableWindow> m_objectBrowser;
    QWidget* m_transformOverlay = nullptr;
    QWidget* m_feedbackOverlay = nullptr;
    QWidget* m_commandPalette = nullptr;
    PerformanceOverlay* m_performanceOverlay = nullptr;
    QPointer<LEDWallCameraFeedModal> m_cameraFeedModal;
    std::shared_ptr<studio::StudioObject> m_cameraFeedModalWall;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
