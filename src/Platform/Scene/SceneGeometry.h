// A drawable shape of the stage with its materials: plane, chamfered box, cylinder, cone, sphere,
// torus, extruded text or custom lines. A handle: copies share one OSG drawable, whose user data
// keeps the shape's description and materials, so a node's geometry can be read back as built.
// Sizes in metres; the shapes stand along Y (SceneKit's convention), planes face +Z.
#pragma once

#include "Platform/Scene/SceneMaterial.h"

#include <QString>

#include <osg/Vec3>
#include <osg/ref_ptr>

#include <vector>

// OSG's drawable and node classes are known only to the sources that build or draw them: their
// headers cost every compile that includes this one a second or two.
namespace osg {
class Drawable;
}

namespace tessaroy::platform {

struct SceneShape {
    enum class Kind { plane, box, cylinder, cone, sphere, torus, text, lines };
    Kind kind = Kind::plane;
    // plane and box: width (X), height (Y), length (Z); cylinder and cone: height.
    double width = 0;
    double height = 0;
    double length = 0;
    double chamferRadius = 0;
    // cylinder and sphere: radius; cone: bottomRadius and topRadius; torus: ringRadius and pipeRadius.
    double radius = 0;
    double topRadius = 0;
    double ringRadius = 0;
    double pipeRadius = 0;
    QString text {};
    double extrusionDepth = 0;
    // lines: consecutive pairs are segments.
    std::vector<osg::Vec3> lineVertices {};

    bool operator==(const SceneShape&) const = default;
};

class SceneGeometry {
public:
    static SceneGeometry plane(double width, double height);
    static SceneGeometry box(double width, double height, double length, double chamferRadius);
    static SceneGeometry cylinder(double radius, double height);
    static SceneGeometry cone(double topRadius, double bottomRadius, double height);
    static SceneGeometry sphere(double radius);
    static SceneGeometry torus(double ringRadius, double pipeRadius);
    static SceneGeometry text(const QString& text, double extrusionDepth);
    static SceneGeometry lines(std::vector<osg::Vec3> vertices);

    // Wraps a drawable built by this class (one that carries its description).
    static SceneGeometry wrapping(osg::Drawable* drawable);

    SceneGeometry(const SceneGeometry& other);
    SceneGeometry& operator=(const SceneGeometry& other);
    ~SceneGeometry();

    const SceneShape& shape() const;
    const std::vector<SceneMaterial>& materials() const;
    // The first material is the one drawn.
    void setMaterials(std::vector<SceneMaterial> materials);
    void setFirstMaterial(const SceneMaterial& material);

    osg::Drawable* drawable() const { return m_drawable.get(); }
    bool operator==(const SceneGeometry& other) const { return m_drawable == other.m_drawable; }

private:
    SceneGeometry(osg::ref_ptr<osg::Drawable> drawable, SceneShape shape);
    explicit SceneGeometry(osg::ref_ptr<osg::Drawable> drawable);
    void applyFirstMaterial();

    osg::ref_ptr<osg::Drawable> m_drawable;
};

} // namespace tessaroy::platform
