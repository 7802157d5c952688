#include "Views/VirtualProduction/PanelBlocks.h"

#include "Views/VirtualProduction/ScreenColors.h"

#include "Platform/Ui/SymbolIcon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tessaroy::views {

QColor colorForObjectType(studio::StudioTool type)
{
    using studio::StudioTool;
    switch (type) {
    case StudioTool::select:
        return ScreenColors::purple;
    case StudioTool::ledWall:
        return ScreenColors::blue;
    case StudioTool::camera:
        return ScreenColors::orange;
    case StudioTool::setPiece:
        return ScreenColors::green;
    case StudioTool::light:
        return ScreenColors::yellow;
    case StudioTool::staging:
        break;
    }
    return ScreenColors::gray;
}

QString cssColor(const QColor& color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alphaF());
}

QLabel* panelText(const QString& text, const QColor& color, int pixelSize, bool bold)
{
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; %3 background: transparent;")
            .arg(cssColor(color))
            .arg(pixelSize)
            .arg(bold ? QStringLiteral("font-weight: 600;") : QString()));
    return label;
}

QLabel* symbolLabel(const char* symbol, const QColor& color, int size)
{
    auto* label = new QLabel;
    label->setPixmap(
        platform::SymbolIcon::tinted(symbol, QSize(size, size), color, label->devicePixelRatioF()));
    label->setProperty("symbolName", QString::fromLatin1(symbol));
    label->setFixedWidth(size + 4);
    label->setStyleSheet(QStringLiteral("background: transparent;"));
    return label;
}

QFrame* panelCard(const char* objectName, QVBoxLayout*& column, int radius)
{
    auto* card = new QFrame;
    card->setObjectName(QString::fromUtf8(objectName));
    card->setStyleSheet(QStringLiteral("QFrame#%1 { background: rgba(28, 28, 32, 0.82); border: 0.5px solid rgba(255, 255, 255, 0.1);"
                                       " border-radius: %2px; }")
            .arg(card->objectName())
            .arg(radius));
    column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);
    return card;
}

QWidget* sectionHeader(const char* symbol, const QString& title, const QColor& color)
{
    QVBoxLayout* column = nullptr;
    QFrame* card = panelCard("sectionHeader", column);
    column->setContentsMargins(20, 16, 20, 16);
    auto* row = new QHBoxLayout;
    row->addWidget(symbolLabel(symbol, color, 20));
    row->addWidget(panelText(title, ScreenColors::primaryText, 17, true));
    row->addStretch();
    column->addLayout(row);
    return card;
}

QWidget* statsCard(const QString& title, const QString& value, const QColor& color, const char* symbol)
{
    QVBoxLayout* column = nullptr;
    QFrame* card = panelCard("statsCard", column);
    auto* row = new QHBoxLayout;
    row->addWidget(symbolLabel(symbol, color, 20));
    auto* texts = new QVBoxLayout;
    texts->addWidget(panelText(title, ScreenColors::secondaryText, 11));
    QLabel* shown = panelText(value, ScreenColors::primaryText, 17, true);
    shown->setObjectName(QStringLiteral("statsValue"));
    shown->setAccessibleName(title + QStringLiteral(": ") + value);
    texts->addWidget(shown);
    row->addLayout(texts);
    row->addStretch();
    column->addLayout(row);
    return card;
}

QWidget* propertySection(const QString& title, QVBoxLayout*& column)
{
    QFrame* card = panelCard("propertySection", column);
    column->addWidget(panelText(title.toUpper(), ScreenColors::secondaryText, 11, true));
    return card;
}

QPushButton* modernButton(const QString& title, const char* symbol, const QColor& color, std::function<void()> action)
{
    auto* button = new QPushButton(platform::SymbolIcon::icon(symbol), title);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3; border-radius: 8px;"
                                         " padding: 8px 12px; text-align: left; font-weight: 500; }"
                                         " QPushButton:disabled { color: rgba(174, 174, 178, 0.5); background: rgba(255, 255, 255, 0.04); }")
            .arg(cssColor(color), cssColor(TahoeDesign::withOpacity(color, 0.15)), cssColor(TahoeDesign::withOpacity(color, 0.3))));
    QObject::connect(button, &QPushButton::clicked, button, std::move(action));
    return button;
}

QWidget* shortcutRow(const QString& key, const QString& description)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel* keyBadge = badge(key, ScreenColors::white);
    keyBadge->setObjectName(QStringLiteral("shortcutKey"));
    keyBadge->setFixedSize(24, 20);
    keyBadge->setAlignment(Qt::AlignCenter);
    layout->addWidget(keyBadge);
    layout->addWidget(panelText(description, ScreenColors::secondaryText, 12));
    layout->addStretch();
    return row;
}

QWidget* selectedObjectRow(const studio::StudioObject& object)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("selectedObjectRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dot(colorForObjectType(object.type), 8));
    QLabel* name = panelText(object.name, ScreenColors::primaryText, 12, true);
    name->setObjectName(QStringLiteral("selectedObjectName"));
    layout->addWidget(name, 1);
    layout->addWidget(panelText(studio::studioToolName(object.type), ScreenColors::secondaryText, 11));
    return row;
}

QWidget* activeFeedRow(const devices::CameraFeed& feed, bool isSelected)
{
    auto* row = new QFrame;
    row->setObjectName(QStringLiteral("activeFeedRow"));
    row->setStyleSheet(isSelected ? QStringLiteral("QFrame#activeFeedRow { background: rgba(52, 199, 89, 0.15); border-radius: 6px; }")
                                  : QStringLiteral("QFrame#activeFeedRow { background: transparent; }"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(symbolLabel("video.fill", ScreenColors::green, 14));
    layout->addWidget(panelText(QString::fromStdString(feed.device().displayName), ScreenColors::primaryText, 12), 1);
    if (!feed.previewImage->isNull())
        layout->addWidget(badge(QStringLiteral("LIVE"), ScreenColors::red));
    return row;
}

QWidget* propertyRow(const QString& label, const QString& value)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panelText(label, ScreenColors::secondaryText, 12));
    layout->addStretch();
    QLabel* shown = panelText(value, ScreenColors::primaryText, 12);
    shown->setObjectName(QStringLiteral("propertyValue"));
    shown->setAccessibleName(label + QStringLiteral(": ") + value);
    layout->addWidget(shown);
    return row;
}

QLabel* badge(const QString& text, const QColor& color)
{
    return badge(text, color, TahoeDesign::withOpacity(color, 0.2), 4);
}

QLabel* badge(const QString& text, const QColor& color, const QColor& background, int radius)
{
    QLabel* label = panelText(text, color, 10, true);
    label->setStyleSheet(label->styleSheet()
        + QStringLiteral(" background: %1; border-radius: %2px; padding: 2px 6px;")
              .arg(cssColor(background))
              .arg(radius));
    return label;
}

QLabel* dot(const QColor& color, int side)
{
    auto* shown = new QLabel;
    shown->setFixedSize(side, side);
    shown->setStyleSheet(
        QStringLiteral("background: %1; border-radius: %2px;").arg(cssColor(color)).arg(side / 2.0));
    return shown;
}

QScrollArea* rowsScroll(
    QWidget* rows, const char* objectName, const QString& accessibleName, int maximumHeight)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QString::fromLatin1(objectName));
    scroll->setAccessibleName(accessibleName);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(std::min(rows->sizeHint().height(), maximumHeight));
    scroll->setWidget(rows);
    return scroll;
}

} // namespace tessaroy::views
