// The interface's visual vocabulary: bus colours (live green, preview yellow, program red,
// virtual blue), glass tints and surfaces, translucent materials, spacing, corner radii and drop
// shadows. Constants; any thread.
// On Linux: plain Qt colours and sizes that our own widgets paint with; no system style.
#pragma once

#include <QColor>

#include <algorithm>
#include <cmath>

namespace tessaroy::views {

struct TahoeDesign {
    // The system palette this desktop stands in with, the same in light and dark.
    struct SystemColors {
        static inline const QColor green {52, 199, 89};
        static inline const QColor yellow {255, 204, 0};
        static inline const QColor red {255, 59, 48};
        static inline const QColor blue {0, 122, 255};
        static inline const QColor orange {255, 149, 0};
        static inline const QColor purple {175, 82, 222};
        static inline const QColor accent {0, 122, 255};
        static inline const QColor gray {142, 142, 147};
    };

    static QColor withOpacity(QColor color, double opacity)
    {
        color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
        return color;
    }

    struct Colors {
        static inline const QColor live = SystemColors::green;
        static inline const QColor preview = SystemColors::yellow;
        static inline const QColor program = SystemColors::red;
        static inline const QColor virtualStudio = SystemColors::blue;
        static inline const QColor accent = SystemColors::accent;
        static inline const QColor glassTint = withOpacity(Qt::white, 0.1);
        static inline const QColor glassAccent = withOpacity(SystemColors::accent, 0.15);
        static inline const QColor glassBorder = withOpacity(Qt::white, 0.2);
        static inline const QColor previewGlass = withOpacity(SystemColors::yellow, 0.12);
        static inline const QColor programGlass = withOpacity(SystemColors::red, 0.12);
        static inline const QColor liveGlass = withOpacity(SystemColors::green, 0.12);
        static inline const QColor virtualGlass = withOpacity(SystemColors::blue, 0.12);
        static inline const QColor surfaceUltraLight = withOpacity(Qt::white, 0.03);
        static inline const QColor surfaceLight = withOpacity(Qt::white, 0.05);
        static inline const QColor surfaceMedium = withOpacity(Qt::white, 0.08);
        static inline const QColor surfaceHeavy = withOpacity(Qt::white, 0.12);
        // Panels and their texts, readable at 4.5:1 or better on the panel and on its glass tints.
        static inline const QColor panelSurface {40, 40, 44};
        static inline const QColor primaryText {242, 242, 247};
        static inline const QColor secondaryText {174, 174, 178};
        // The accent behind white text (the plain accent gives white only 4:1).
        static inline const QColor accentFill {0, 99, 209};
        // Text on light fills such as the preview's yellow and the program's red.
        static inline const QColor darkText {28, 28, 30};
    };

    // `front` laid by its alpha over the opaque `back`: the opaque colour the eye sees.
    static QColor over(QColor front, QColor back)
    {
        const float alpha = front.alphaF();
        return QColor::fromRgbF(front.redF() * alpha + back.redF() * (1 - alpha),
            front.greenF() * alpha + back.greenF() * (1 - alpha),
            front.blueF() * alpha + back.blueF() * (1 - alpha));
    }

    // WCAG contrast ratio of `foreground` (composited by its alpha) on the opaque `background`.
    static double contrastRatio(QColor foreground, QColor background)
    {
        const auto channel = [](double value) {
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        const auto luminance = [&](QColor colour) {
            return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
                + 0.0722 * channel(colour.blueF());
        };
        const double lighter = luminance(over(foreground, background));
        const double darker = luminance(background);
        return (std::max(lighter, darker) + 0.05) / (std::min(lighter, darker) + 0.05);
    }

    // The panel's light text or the dark one, whichever reads better on the opaque `fill`.
    static QColor textOn(QColor fill)
    {
        return contrastRatio(Colors::primaryText, fill) >= contrastRatio(Colors::darkText, fill)
            ? Colors::primaryText
            : Colors::darkText;
    }

    // Translucent backdrops, most to least see-through. Without a compositor's blur each is a
    // dark veil whose opacity grows with its thickness.
    enum class Material { ultraThin, thin, regular, thick, ultraThick };
    static QColor fill(Material material)
    {
        constexpr double opacities[] = {0.35, 0.5, 0.65, 0.8, 0.9};
        return withOpacity(QColor(30, 30, 34), opacities[static_cast<int>(material)]);
    }

    struct Spacing {
        static constexpr double xs = 4, sm = 8, md = 12, lg = 16, xl = 20, xxl = 24, xxxl = 32;
    };

    struct CornerRadius {
        static constexpr double xs = 4, sm = 6, md = 8, lg = 12, xl = 16, xxl = 20, continuous = 16;
    };

    struct ShadowStyle {
        QColor color;
        double radius;
        double x;
        double y;

        bool operator==(const ShadowStyle&) const = default;
    };

    struct Shadow {
        static inline const ShadowStyle light {withOpacity(Qt::black, 0.05), 2, 0, 1};
        static inline const ShadowStyle medium {withOpacity(Qt::black, 0.08), 6, 0, 3};
        static inline const ShadowStyle heavy {withOpacity(Qt::black, 0.12), 12, 0, 6};
        static inline const ShadowStyle dramatic {withOpacity(Qt::black, 0.2), 20, 0, 10};
    };
};

} // namespace tessaroy::views
