// The system colours the studio's assets and materials are given, as scene colours.
#pragma once

#include <osg/Vec4>

namespace tessaroy::studio::StudioColors {

// Channels are 8-bit values scaled to 0..1, with alpha 1 for opaque: 122 / 255.f is about 0.478.
// The f suffix matters, since 122 / 255 in integers would be 0.
inline const osg::Vec4 blue {0.f, 122 / 255.f, 1.f, 1};
inline const osg::Vec4 orange {1.f, 149 / 255.f, 0.f, 1};
inline const osg::Vec4 yellow {1.f, 204 / 255.f, 0.f, 1};
inline const osg::Vec4 green {52 / 255.f, 199 / 255.f, 89 / 255.f, 1};
inline const osg::Vec4 brown {162 / 255.f, 132 / 255.f, 94 / 255.f, 1};
inline const osg::Vec4 purple {175 / 255.f, 82 / 255.f, 222 / 255.f, 1};
inline const osg::Vec4 red {1.f, 59 / 255.f, 48 / 255.f, 1};
inline const osg::Vec4 teal {48 / 255.f, 176 / 255.f, 199 / 255.f, 1};
inline const osg::Vec4 systemGray {142 / 255.f, 142 / 255.f, 147 / 255.f, 1};
inline const osg::Vec4 black {0, 0, 0, 1};
inline const osg::Vec4 white {1, 1, 1, 1};
// A third of full white, about 0.333 per channel; the float divisor again prevents an integer 0.
inline const osg::Vec4 darkGray {1 / 3.f, 1 / 3.f, 1 / 3.f, 1};
inline const osg::Vec4 lightGray {2 / 3.f, 2 / 3.f, 2 / 3.f, 1};

} // namespace tessaroy::studio::StudioColors
