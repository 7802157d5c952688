// What a monitor shows in place of a picture: a symbol above one line of text, both in one colour,
// centred in the widget. Clicks and drops pass through to the monitor. Owned by its parent widget;
// main thread only.
#pragma once

#include "Platform/Ui/FontRole.h"

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

namespace tessaroy::views {

class MonitorPlaceholder final : public QWidget {
    Q_OBJECT
public:
    struct Content {
        // Empty for the text alone.
        QString symbolName;
        QString text;
        int symbolSidePixels = 24;
        platform::FontRole textRole = platform::FontRole::caption;
        QColor colour;
        int spacing = 8;

        bool operator==(const Content&) const = default;
    };

    explicit MonitorPlaceholder(QWidget* parent = nullptr);

    void setContent(const Content& content);
    const Content& content() const { return content_; }
    QLabel* symbolLabel() const { return symbol_; }
    QLabel* textLabel() const { return text_; }

private:
    void drawSymbol();

    Content content_;
    QLabel* symbol_ = nullptr;
    QLabel* text_ = nullptr;
};

} // namespace tessaroy::views
