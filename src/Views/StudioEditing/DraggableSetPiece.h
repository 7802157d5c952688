// A set-piece card of the asset library: the piece's symbol, its name (two lines at most) and its
// size in metres. A double click (or pressing it from the keyboard or an assistive tool) adds the
// piece on the floor within 3 m of the origin; a single click does nothing; a drag carries the
// piece's id to a 3D viewport; a secondary click opens the set-piece menu. Main thread only; the
// studio manager and scheduler outlive it.
#pragma once

#include "Views/StudioEditing/StudioAssetCard.h"

namespace tessaroy::studio {
struct SetPieceAsset;
class VirtualStudioManager;
} // namespace tessaroy::studio

namespace tessaroy::views {

class DraggableSetPiece final : public StudioAssetCard {
    Q_OBJECT
public:
    DraggableSetPiece(const studio::SetPieceAsset& setPiece, studio::VirtualStudioManager& studioManager,
        platform::Scheduler& scheduler, QWidget* parent = nullptr);

    // "4.0×2.5×0.1m": each dimension to one decimal.
    static QString sizeText(const studio::SetPieceAsset& setPiece);
    QSize sizeHint() const override;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void addToSceneAtRandomPosition();

    const studio::SetPieceAsset& m_setPiece;
    studio::VirtualStudioManager& m_studioManager;
};

} // namespace tessaroy::views
