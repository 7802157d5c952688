/*
 * Builds an OSG drawable for each kind of shape and hangs a record of its shape and materials on
 * it as user data. Since the record sits on the drawable and not in the handle, copies and handles
 * made by wrapping() read and change the same one. Material changes are written to the record
 * first; applyFirstMaterial() then carries the front of the list over to the drawable's state set
 * and colour.
 */
#include "Platform/Scene/SceneGeometry.h"

#include "Platform/Scene/SceneMeshes.h"

#include <osg/Drawable>
#include <osg/Geometry>
#include <osg/ShapeDrawable>
#include <osgText/Text3D>

namespace tessaroy::platform {

namespace {

// What a drawable was built as, kept on the drawable itself.
struct GeometryRecord : osg::Referenced {
    SceneShape shape;
    // Starts with one default material, so a newly built shape has something for
    // applyFirstMaterial() to apply.
    std::vector<SceneMaterial> materials {SceneMaterial {}};
};

GeometryRecord& geometryRecordOf(osg::Drawable* drawable)
{
    // The cast is unchecked: the drawable must carry a GeometryRecord, so its user data must not
    // be replaced by anything else.
    return *static_cast<GeometryRecord*>(drawable->getUserData());
}

} // namespace

SceneGeometry::SceneGeometry(osg::ref_ptr<osg::Drawable> drawable, SceneShape shape)
    : m_drawable(std::move(drawable))
{
    osg::ref_ptr<GeometryRecord> record = new GeometryRecord;
    record->shape = std::move(shape);
    // The drawable takes its own reference, so the record lives on after this constructor's
    // ref_ptr is gone.
    m_drawable->setUserData(record);
    applyFirstMaterial();
}

// Leaves the user data and state set alone, so wrapping a drawable does not reset its materials.
SceneGeometry::SceneGeometry(osg::ref_ptr<osg::Drawable> drawable)
    : m_drawable(std::move(drawable))
{
}

// Defaulted here because copying or releasing the ref_ptr needs the complete osg::Drawable, which
// the header only declares.
SceneGeometry::SceneGeometry(const SceneGeometry& other) = default;
SceneGeometry& SceneGeometry::operator=(const SceneGeometry& other) = default;
SceneGeometry::~SceneGeometry() = default;

SceneGeometry SceneGeometry::wrapping(osg::Drawable* drawable)
{
    return SceneGeometry(osg::ref_ptr<osg::Drawable>(drawable));
}

SceneGeometry SceneGeometry::plane(double width, double height)
{
    return {meshes::plane(width, height), {.kind = SceneShape::Kind::plane, .width = width, .height = height}};
}

SceneGeometry SceneGeometry::box(double width, double height, double length, double chamferRadius)
{
    return {meshes::box(width, height, length),
        {.kind = SceneShape::Kind::box, .width = width, .height = height, .length = length, .chamferRadius = chamferRadius}};
}

SceneGeometry SceneGeometry::cylinder(double radius, double height)
{
    // A cylinder is a frustum with equal radii; the shape keeps the value once, in radius.
    return {meshes::frustum(radius, radius, height), {.kind = SceneShape::Kind::cylinder, .height = height, .radius = radius}};
}

SceneGeometry SceneGeometry::cone(double topRadius, double bottomRadius, double height)
{
    // The bottom radius is stored as radius: cone(0, 0.5, 2) reads back as topRadius 0, radius 0.5
    // and height 2.
    return {meshes::frustum(topRadius, bottomRadius, height),
        {.kind = SceneShape::Kind::cone, .height = height, .radius = bottomRadius, .topRadius = topRadius}};
}

SceneGeometry SceneGeometry::sphere(double radius)
{
    osg::ref_ptr<osg::ShapeDrawable> drawable = new osg::ShapeDrawable(new osg::Sphere({}, static_cast<float>(radius)));
    return {drawable, {.kind = SceneShape::Kind::sphere, .radius = radius}};
}

SceneGeometry SceneGeometry::torus(double ringRadius, double pipeRadius)
{
    return {meshes::torus(ringRadius, pipeRadius),
        {.kind = SceneShape::Kind::torus, .ringRadius = ringRadius, .pipeRadius = pipeRadius}};
}

SceneGeometry SceneGeometry::text(const QString& text, double extrusionDepth)
{
    osg::ref_ptr<osgText::Text3D> drawable = new osgText::Text3D;
    drawable->setFont(osgText::readRefFontFile("DejaVuSans.ttf"));
    drawable->setCharacterSize(1);
    drawable->setCharacterDepth(static_cast<float>(extrusionDepth));
    drawable->setAxisAlignment(osgText::TextBase::XY_PLANE);
    drawable->setText(text.toStdString(), osgText::String::ENCODING_UTF8);
    return {drawable, {.kind = SceneShape::Kind::text, .text = text, .extrusionDepth = extrusionDepth}};
}

SceneGeometry SceneGeometry::lines(std::vector<osg::Vec3> vertices)
{
    // Built in a statement of its own, before the vertices are moved into the shape.
    auto drawable = meshes::lines(vertices);
    return {drawable, {.kind = SceneShape::Kind::lines, .lineVertices = std::move(vertices)}};
}

const SceneShape& SceneGeometry::shape() const
{
    return geometryRecordOf(m_drawable.get()).shape;
}

const std::vector<SceneMaterial>& SceneGeometry::materials() const
{
    return geometryRecordOf(m_drawable.get()).materials;
}

void SceneGeometry::setMaterials(std::vector<SceneMaterial> materials)
{
    geometryRecordOf(m_drawable.get()).materials = std::move(materials);
    applyFirstMaterial();
}

void SceneGeometry::setFirstMaterial(const SceneMaterial& material)
{
    auto& materials = geometryRecordOf(m_drawable.get()).materials;
    // After setMaterials() with an empty list there is no front to assign to; otherwise only the
    // front is replaced and the later materials stay.
    if (materials.empty())
        materials.push_back(material);
    else
        materials.front() = material;
    applyFirstMaterial();
}

void SceneGeometry::applyFirstMaterial()
{
    const auto& materials = geometryRecordOf(m_drawable.get()).materials;
    if (materials.empty()) {
        // With no material the drawable falls back to the state inherited from its parents; the
        // colour set last stays on it.
        m_drawable->setStateSet(nullptr);
        return;
    }
    const SceneMaterial& material = materials.front();
    material.applyTo(*m_drawable->getOrCreateStateSet());
    const osg::Vec4 color = material.surfaceColor();
    // ShapeDrawable is tested before asGeometry(), because where OSG derives it from Geometry the
    // second branch would match it too. The colour matters for unlit surfaces: the stage's vertex
    // shader passes gl_Color through when stageLit is false.
    if (auto* shapeDrawable = dynamic_cast<osg::ShapeDrawable*>(m_drawable.get()))
        shapeDrawable->setColor(color);
    else if (auto* geometry = m_drawable->asGeometry())
        geometry->setColorArray(new osg::Vec4Array(1, &color), osg::Array::BIND_OVERALL);
    else if (auto* text = dynamic_cast<osgText::TextBase*>(m_drawable.get()))
        text->setColor(color);
}

} // namespace tessaroy::platform
