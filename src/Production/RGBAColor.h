// A colour of four components from 0 to 1. A plain value; any thread.
#pragma once

namespace tessaroy::production {

struct RGBAColor {
    double r;
    double g;
    double b;
    double a;

    static const RGBAColor white;
    static const RGBAColor black;

    bool operator==(const RGBAColor&) const = default;
};

inline constexpr RGBAColor RGBAColor::white {1, 1, 1, 1};
inline constexpr RGBAColor RGBAColor::black {0, 0, 0, 1};

} // namespace tessaroy::production
