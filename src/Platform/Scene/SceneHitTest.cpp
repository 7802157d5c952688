#include "Platform/Scene/SceneHitTest.h"

#include <osg/MatrixTransform>
#include <osgUtil/IntersectionVisitor>

#include <algorithm>
#include <osgUtil/LineSegmentIntersector>

namespace tessaroy::platform {

std::vector<SceneHit> hitTest(const SceneNode& root, const osg::Vec3d& from, const osg::Vec3d& to)
{
    osg::ref_ptr<osgUtil::LineSegmentIntersector> intersector = new osgUtil::LineSegmentIntersector(from, to);
    osgUtil::IntersectionVisitor visitor(intersector.get());
    root.osgNode()->accept(visitor);
    std::vector<SceneHit> hits;
    for (const auto& intersection : intersector->getIntersections()) {
        // The geometry's node is the deepest transform on the path.
        for (auto it = intersection.nodePath.rbegin(); it != intersection.nodePath.rend(); ++it) {
            auto* transform = dynamic_cast<osg::MatrixTransform*>(*it);
            if (!transform || !transform->getUserData())
                continue;
            // One hit per node, its nearest (a ray through a mesh edge meets two triangles).
            const SceneNode node = SceneNode::of(transform);
            if (std::ranges::none_of(hits, [&](const SceneHit& hit) { return hit.node == node; }))
                hits.push_back({node, intersection.getWorldIntersectPoint()});
            break;
        }
    }
    return hits;
}

} // namespace tessaroy::platform
