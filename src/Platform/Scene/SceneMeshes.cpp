/*
 * Builds indexed OSG geometry from a few dimensions. The solid shapes fill a `MeshArrays`: `add`
 * stores a corner and returns its index, `quad` joins four indices into two triangles, and
 * `geometry` hands the arrays to OSG. Plane and box go through `addMeshFace`, while frustum and
 * torus step around the Y axis by angle, starting at +Z and turning towards +X. `lines` stands
 * apart and sets positions alone, without normals or texture coordinates.
 */
#include "Platform/Scene/SceneMeshes.h"

#include <array>
#include <cmath>
#include <numbers>

namespace tessaroy::platform::meshes {

namespace {

// Steps around the Y axis, 7.5 degrees each; the torus uses half as many around its pipe.
constexpr int meshSegments = 48;

// The three vertex arrays run in parallel: one index names the position, normal and texture
// coordinate of a corner, so they must grow together, as `add` makes them.
struct MeshArrays {
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array;
    osg::ref_ptr<osg::Vec2Array> texCoords = new osg::Vec2Array;
    osg::ref_ptr<osg::DrawElementsUInt> triangles = new osg::DrawElementsUInt(GL_TRIANGLES);

    unsigned add(const osg::Vec3& vertex, const osg::Vec3& normal, const osg::Vec2& texCoord)
    {
        vertices->push_back(vertex);
        normals->push_back(normal);
        texCoords->push_back(texCoord);
        return static_cast<unsigned>(vertices->size() - 1);
    }
    // Counter-clockwise seen from the side the normals point to.
    void quad(unsigned a, unsigned b, unsigned c, unsigned d)
    {
        // Corners 0, 1, 2, 3 become the triangles 0, 1, 2 and 0, 2, 3, sharing the diagonal and
        // the winding.
        for (unsigned index : {a, b, c, a, c, d})
            triangles->push_back(index);
    }
    osg::ref_ptr<osg::Geometry> geometry() const
    {
        osg::ref_ptr<osg::Geometry> result = new osg::Geometry;
        result->setVertexArray(vertices);
        result->setNormalArray(normals, osg::Array::BIND_PER_VERTEX);
        result->setTexCoordArray(0, texCoords);
        result->addPrimitiveSet(triangles);
        return result;
    }
};

// `right` and `up` are half extents from the centre. Their cross product is the normal, so their
// order decides which side is the front: +X with +Y faces +Z.
void addMeshFace(MeshArrays& mesh, const osg::Vec3& centre, const osg::Vec3& right, const osg::Vec3& up)
{
    osg::Vec3 normal = right ^ up;
    normal.normalize();
    // The calls to `add` may run in any order; each index still reaches its own corner, so the
    // winding holds.
    mesh.quad(mesh.add(centre - right - up, normal, {0, 0}), mesh.add(centre + right - up, normal, {1, 0}),
        mesh.add(centre + right + up, normal, {1, 1}), mesh.add(centre - right + up, normal, {0, 1}));
}

} // namespace

osg::ref_ptr<osg::Geometry> plane(double width, double height)
{
    MeshArrays mesh;
    addMeshFace(mesh, {}, osg::Vec3(static_cast<float>(width / 2), 0, 0), osg::Vec3(0, static_cast<float>(height / 2), 0));
    return mesh.geometry();
}

osg::ref_ptr<osg::Geometry> box(double width, double height, double length)
{
    MeshArrays mesh;
    const float x = static_cast<float>(width / 2);
    const float y = static_cast<float>(height / 2);
    const float z = static_cast<float>(length / 2);
    // Each face gets four vertices of its own, 24 in all, since a shared corner could not carry
    // three normals and the edges would look rounded. The signs of each pair make right x up point
    // outward.
    addMeshFace(mesh, {0, 0, z}, {x, 0, 0}, {0, y, 0});
    addMeshFace(mesh, {0, 0, -z}, {-x, 0, 0}, {0, y, 0});
    addMeshFace(mesh, {x, 0, 0}, {0, 0, -z}, {0, y, 0});
    addMeshFace(mesh, {-x, 0, 0}, {0, 0, z}, {0, y, 0});
    addMeshFace(mesh, {0, y, 0}, {x, 0, 0}, {0, 0, -z});
    addMeshFace(mesh, {0, -y, 0}, {x, 0, 0}, {0, 0, z});
    return mesh.geometry();
}

osg::ref_ptr<osg::Geometry> frustum(double topRadius, double bottomRadius, double height)
{
    MeshArrays mesh;
    const float top = static_cast<float>(height / 2);
    // How far the side normals tilt upwards. Radius 1 narrowing to 0 over a height of 2 gives 0.5,
    // at right angles to the side; a cylinder gives 0. The lower bound avoids dividing by zero.
    const float slope = static_cast<float>((bottomRadius - topRadius) / std::max(height, 1e-9));
    for (int i = 0; i < meshSegments; ++i) {
        const double a0 = 2 * std::numbers::pi * i / meshSegments;
        const double a1 = 2 * std::numbers::pi * (i + 1) / meshSegments;
        auto around = [](double angle, double radius, float y) {
            return osg::Vec3(static_cast<float>(radius * std::sin(angle)), y, static_cast<float>(radius * std::cos(angle)));
        };
        auto sideNormal = [&](double angle) {
            osg::Vec3 n(static_cast<float>(std::sin(angle)), slope, static_cast<float>(std::cos(angle)));
            n.normalize();
            return n;
        };
        const float u0 = static_cast<float>(i) / meshSegments;
        const float u1 = static_cast<float>(i + 1) / meshSegments;
        // Slices share no vertices, so the last one can end at u = 1 where the first began at u =
        // 0. Sharing them would run the whole picture backwards across one slice.
        mesh.quad(mesh.add(around(a0, bottomRadius, -top), sideNormal(a0), {u0, 0}),
            mesh.add(around(a1, bottomRadius, -top), sideNormal(a1), {u1, 0}),
            mesh.add(around(a1, topRadius, top), sideNormal(a1), {u1, 1}),
            mesh.add(around(a0, topRadius, top), sideNormal(a0), {u0, 1}));
        for (float y : {top, -top}) {
            const double radius = y > 0 ? topRadius : bottomRadius;
            const osg::Vec3 normal(0, y > 0 ? 1.f : -1.f, 0);
            // The caps need vertices apart from the sides because their normals are vertical. With
            // a single texture coordinate, a cap shows the colour at the picture's middle.
            const unsigned centre = mesh.add({0, y, 0}, normal, {0.5f, 0.5f});
            const unsigned first = mesh.add(around(a0, radius, y), normal, {0.5f, 0.5f});
            const unsigned second = mesh.add(around(a1, radius, y), normal, {0.5f, 0.5f});
            // Counter-clockwise from outside: the top seen from above, the bottom from below.
            const std::array<unsigned, 3> corners = y > 0 ? std::array {centre, first, second} : std::array {centre, second, first};
            for (unsigned index : corners)
                mesh.triangles->push_back(index);
        }
    }
    return mesh.geometry();
}

osg::ref_ptr<osg::Geometry> torus(double ringRadius, double pipeRadius)
{
    MeshArrays mesh;
    // Both loops include their end, repeating the first row and column so the texture can reach 1
    // at the seams: 49 by 25 vertices.
    for (int i = 0; i <= meshSegments; ++i) {
        const double ring = 2 * std::numbers::pi * i / meshSegments;
        for (int j = 0; j <= meshSegments / 2; ++j) {
            const double pipe = 2 * std::numbers::pi * j / (meshSegments / 2);
            const osg::Vec3 outward(static_cast<float>(std::sin(ring)), 0, static_cast<float>(std::cos(ring)));
            // Unit length without normalising, as `outward` is a horizontal unit vector. With ring
            // radius 2 and pipe radius 0.5, pipe angle 0 lies 2.5 from the axis and half a turn
            // lies 1.5.
            const osg::Vec3 normal = outward * static_cast<float>(std::cos(pipe)) + osg::Vec3(0, static_cast<float>(std::sin(pipe)), 0);
            const osg::Vec3 vertex = outward * static_cast<float>(ringRadius) + normal * static_cast<float>(pipeRadius);
            mesh.add(vertex, normal, {static_cast<float>(i) / meshSegments, static_cast<float>(j) / (meshSegments / 2)});
        }
    }
    // Vertices per ring step, 25, so vertex (i, j) has index i * 25 + j and the first quad is 0,
    // 25, 26, 1.
    const unsigned stride = meshSegments / 2 + 1;
    for (unsigned i = 0; i < meshSegments; ++i)
        for (unsigned j = 0; j < meshSegments / 2; ++j)
            mesh.quad(i * stride + j, (i + 1) * stride + j, (i + 1) * stride + j + 1, i * stride + j + 1);
    return mesh.geometry();
}

osg::ref_ptr<osg::Geometry> lines(const std::vector<osg::Vec3>& vertices)
{
    osg::ref_ptr<osg::Vec3Array> array = new osg::Vec3Array(vertices.begin(), vertices.end());
    osg::ref_ptr<osg::DrawElementsUInt> segments = new osg::DrawElementsUInt(GL_LINES);
    // Vertices pair up into separate segments. An odd last one is dropped: five vertices give two
    // segments. Adding 1 to `i`, not taking it from the size, keeps an empty list from wrapping
    // around.
    for (unsigned i = 0; i + 1 < array->size(); i += 2) {
        segments->push_back(i);
        segments->push_back(i + 1);
    }
    osg::ref_ptr<osg::Geometry> result = new osg::Geometry;
    result->setVertexArray(array);
    result->addPrimitiveSet(segments);
    return result;
}

} // namespace tessaroy::platform::meshes
