/*
 * Fills a menu whose actions keep references to the set piece and the studio manager and do their
 * work only when triggered, so both must outlive the menu.
 */
#include "Views/StudioEditing/SetPieceContextMenu.h"

#include "Studio/StudioAssets.h"
#include "Studio/VirtualStudioManager.h"

#include "Platform/Log/Console.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QRandomGenerator>

namespace tessaroy::views {

namespace {

// The shortest text that reads back as the same value, with at least one fraction digit.
QString setPieceDecimalText(double value)
{
    // 4 gives "4" and becomes "4.0"; 2.5 stays as it is; 1e+20 has an exponent and gets no ".0",
    // which would spoil the number.
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

float setPieceRandomOffset(double limit)
{
    // With limit 5 the draw lies in [0, 10) and shifts to [-5, 5): 7.5 gives 2.5. The double
    // argument selects the overload that draws fractions.
    return static_cast<float>(QRandomGenerator::global()->bounded(2 * limit) - limit);
}

} // namespace

QString SetPieceContextMenu::assetInfo(const studio::SetPieceAsset& setPiece)
{
    // A size of 2, 0.9 and 1.5 ends the text in "2.0×0.9×1.5m".
    const osg::Vec3d& size = setPiece.size;
    return setPiece.name + QStringLiteral(" - ") + setPieceDecimalText(size.x()) + u'×'
        + setPieceDecimalText(size.y()) + u'×' + setPieceDecimalText(size.z()) + u'm';
}

void SetPieceContextMenu::populate(
    QMenu& menu, const studio::SetPieceAsset& setPiece, studio::VirtualStudioManager& studioManager)
{
    auto* add = menu.addAction(QMenu::tr("Add to Scene"), [&setPiece, &studioManager] {
        studioManager.addSetPieceFromAsset(setPiece, {0, 0, 0});
    });
    add->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    auto* random = menu.addAction(QMenu::tr("Add Random Position"), [&setPiece, &studioManager] {
        // The offsets are drawn inside the action, so each trigger gets its own position, with y
        // kept at 0.
        studioManager.addSetPieceFromAsset(setPiece, {setPieceRandomOffset(5), 0, setPieceRandomOffset(5)});
    });
    random->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    menu.addSeparator();
    auto* copy = menu.addAction(QMenu::tr("Copy Asset Info"), [&setPiece] {
        const QString info = assetInfo(setPiece);
        QGuiApplication::clipboard()->setText(info);
        platform::console(QStringLiteral("Copied: ") + info);
    });
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
}

} // namespace tessaroy::views
