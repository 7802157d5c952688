// The small pieces the studio's editing panels share: a symbol shown as a label, text colours, a
// caption of the secondary colour and the thin grey divider. Main thread only.
#pragma once

#include "Platform/Ui/FontRole.h"

#include <QColor>
#include <QString>

#include <osg/Vec4>

class QFrame;
class QIcon;
class QLabel;
class QWidget;

namespace tessaroy::views::StudioEditingStyle {

QLabel* symbol(const char* name, int size, QWidget* parent = nullptr);
// The symbol in `color` alone, whatever colours the icon theme draws it in.
QLabel* symbol(const char* name, int size, const QColor& color, QWidget* parent = nullptr);
void setSymbol(QLabel* label, const char* name, int size);
void setSymbol(QLabel* label, const char* name, int size, const QColor& color);
// An outliner row's eye at caption size: open in the primary colour, struck through in the secondary.
QIcon eyeIcon(bool visible, double devicePixelRatio);
// The side of a symbol set in a text style: a line of that text.
int symbolSide(platform::FontRole role);
void setTextColor(QWidget* widget, const QColor& color);
QColor secondaryTextColor(const QWidget* widget);
// The text colours of a panel on the studio's dark surfaces, whatever the desktop's palette, as
// style-sheet rules for the panel (a palette does not reach labels under the screens' style
// sheets): light text, and secondary text that keeps 4.5:1 there.
QString darkPanelTextRules();
// Marks a label as secondary text under those rules, or no longer.
void setSecondaryText(QLabel* label, bool secondary = true);
// A section's opening: a blue symbol and the title in callout semibold.
QWidget* sectionHeader(const QString& title, const char* symbolName, QWidget* parent = nullptr);
QFrame* divider(QWidget* parent = nullptr);
// A stage colour on screen, its alpha scaled by `opacity`.
QColor colorOf(const osg::Vec4& color, double opacity = 1);

} // namespace tessaroy::views::StudioEditingStyle
