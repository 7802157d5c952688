// The look of a surface: diffuse colour or picture, metalness, roughness, emission, transparency,
// a multiply filter, faces and fill. Plain values; `applyTo` turns them into fixed-function OSG state.
#pragma once

#include <osg/Image>
#include <osg/Vec4>
#include <osg/ref_ptr>

namespace osg {
class StateSet;
}

namespace tessaroy::platform {

struct SceneMaterial {
    enum class LightingModel { blinn, physicallyBased, constant };
    enum class FillMode { fill, lines };

    osg::Vec4 diffuseColor {1, 1, 1, 1};
    // When set, drawn instead of the diffuse colour.
    osg::ref_ptr<osg::Image> diffuseImage;
    double metalness = 0;
    double roughness = 0.5;
    osg::Vec4 emissionColor {0, 0, 0, 1};
    double emissionIntensity = 1;
    double transparency = 1;
    // A filter over the whole shaded colour: each channel times the multiply colour's by the
    // intensity, at most 1; white at 1 leaves the colour as it is.
    osg::Vec4 multiplyColor {1, 1, 1, 1};
    double multiplyIntensity = 1;
    bool isDoubleSided = false;
    LightingModel lightingModel = LightingModel::blinn;
    FillMode fillMode = FillMode::fill;

    // The colour an unlit surface shows (white under a picture), transparency in its alpha; the
    // geometry carries it as its vertex colour, which fixed function draws when lighting is off.
    osg::Vec4 surfaceColor() const;
    // The per-channel factor of the multiply filter, each in 0 to 1; alpha stays 1.
    osg::Vec4 multiplyFactor() const;
    void applyTo(osg::StateSet& stateSet) const;
};

} // namespace tessaroy::platform
