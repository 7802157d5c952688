// One placed item of the stage (an LED wall, a set piece, a light, staging) and its scene node,
// which its builder fills with geometry. The object is the one source of truth of its transform:
// every write of `position`, `rotation`, `scale` or `isVisible` moves the node at once, and code
// that moves the node itself reads it back with `updateFromNode`, so inspector, lists and viewport
// never disagree. Owned (shared) by the studio manager; main thread only.
#pragma once

#include "Studio/StudioTool.h"

#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"
#include "Platform/Observe/SubscriptionBag.h"
#include "Platform/Scene/SceneNode.h"

#include <QImage>
#include <QString>
#include <QUuid>

#include <optional>

namespace tessaroy::studio {

class StudioObject final : public platform::ObservableObject {
public:
    StudioObject(QString name, StudioTool type, osg::Vec3d position, osg::Vec3d rotation = {},
        osg::Vec3d scale = {1, 1, 1}, QUuid id = QUuid::createUuid());

    const QUuid id;
    platform::Published<QString> name;
    platform::Published<StudioTool> type;
    platform::Published<osg::Vec3d> position;
    platform::Published<osg::Vec3d> rotation; // Euler angles in radians
    platform::Published<osg::Vec3d> scale;
    platform::Published<bool> isVisible {this, true};
    platform::Published<bool> isSelected {this, false};
    platform::Published<bool> isHighlighted {this, false};
    platform::Published<bool> isLocked {this, false};
    platform::Published<LEDWallContentType> ledWallContentType {this, LEDWallContentType::none};
    platform::Published<std::optional<QUuid>> connectedCameraFeedID {this, std::nullopt};
    const platform::SceneNode node;

    void updateNodeTransform();
    void updateFromNode();
    void setSelected(bool selected);
    void setHighlighted(bool highlighted);
    bool isDisplayingCameraFeed() const;

    // The selection outline, built from the node's finished geometry.
    void setupHighlightAfterGeometry();
    std::optional<platform::SceneNode> highlightNode() const { return m_highlightNode; }

    // LED walls: the "screen" node's material shows camera pictures.
    void optimizeLEDWallForVideo();
    void connectCameraFeed(const QUuid& feedID);
    void disconnectCameraFeed();
    void updateCameraFeedContent(const QImage& picture);
    void clearLEDWallCameraFeedContent();
    // The look of a wall whose feed has gone: dark, as after a disconnect, the feed kept.
    void showNoSignal();
    void testLEDWallWithColor(const osg::Vec4& color);
    std::optional<platform::SceneNode> screenNode();

private:
    void updateHighlight();
    void setScreenLook(const osg::Vec4& color);
    osg::Vec4 colorForObjectType() const;

    std::optional<platform::SceneNode> m_highlightNode;
    std::optional<platform::SceneNode> m_screenNodeCache;
    platform::SubscriptionBag m_nodeFollowsObject;
};

} // namespace tessaroy::studio
