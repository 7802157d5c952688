// One placed item of the stage (an LED wall, a set piece, a light, staging) and its scene node,
// which its builder fills with geometry. The object is the one source of truth of its transform:
// every write of `position`, `rotation`, `scale` or `isVisible` moves the node at once, and code
// that moves the node itself reads it back with `updateFromNode`, so inspector, lists and viewport
// never disagree. Owned (shared) by the studio manager; main thread only.
#pragma once

#include "Studio/StudioCatalogEntry.h"
#include "Studio/StudioTool.h"

#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"
#include "Platform/Gfx/PixelBuffer.h"
#include "Platform/Observe/SubscriptionBag.h"
#include "Platform/Scene/SceneImagePool.h"
#include "Platform/Scene/SceneNode.h"

#include <QImage>
#include <QString>
#include <QUuid>

#include <cstdint>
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
    // Set by the stage that builds the object; empty for objects made without a catalog.
    StudioCatalogEntry catalogEntry;

    void updateNodeTransform();
    void updateFromNode();
    void setSelected(bool selected);
    void setHighlighted(bool highlighted);
    bool isDisplayingCameraFeed() const;

    // The selection outline, built from the node's finished geometry.
    void setupHighlightAfterGeometry();
    std::optional<platform::SceneNode> highlightNode() const { return m_highlightNode; }
    // Moves a shown outline to its look at `nowSeconds` on a monotonic clock (its pulse restarts
    // with each change of the flags or the transform); true while it still moves, so the one who
    // draws the stage asks again.
    bool animateHighlight(double nowSeconds);

    // LED walls: the "screen" node's material shows camera pictures.
    void optimizeLEDWallForVideo();
    void connectCameraFeed(const QUuid& feedID);
    void disconnectCameraFeed();
    // A feed's preview picture as it comes; a camera frame cut down to 1280 pixels on its long side
    // (a frame that cannot be converted is dropped, the last picture stays).
    void updateCameraFeedContent(const QImage& picture);
    void updateCameraFeedContent(const platform::SharedPixelBuffer& frame);
    void clearLEDWallCameraFeedContent();
    // The look of a wall whose feed has gone: dark, as after a disconnect, the feed kept.
    void showNoSignal();
    void testLEDWallWithColor(const osg::Vec4& color);
    // Another kind of content; a colour given is shown only by an object whose own node carries
    // the geometry (a built wall keeps its screen in its group).
    void setLEDWallContent(LEDWallContentType contentType, std::optional<osg::Vec4> content = std::nullopt);
    void refreshLEDWallMaterial();
    QString debugLEDWallMaterial();
    // The pictures shown on every wall of the process so far; it only thins the log.
    static std::int64_t ledWallUpdateCount();
    std::optional<platform::SceneNode> screenNode();

private:
    void updateHighlight();
    std::optional<platform::SceneGeometry> screenGeometry();
    void showScreenPicture(const QImage& picture);
    void setScreenLook(const osg::Vec4& color);
    osg::Vec4 colorForObjectType() const;

    std::optional<platform::SceneNode> m_highlightNode;
    // When the outline's present state began, on the drawing clock; none until it is next drawn.
    std::optional<double> m_highlightStartSeconds;
    double m_highlightStartIntensity = 2.0;
    std::optional<platform::SceneNode> m_screenNodeCache;
    platform::SceneImagePool m_screenPictures;
    platform::SubscriptionBag m_nodeFollowsObject;
};

} // namespace tessaroy::studio
