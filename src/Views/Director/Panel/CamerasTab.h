// The director panel's Cameras tab: one card per camera configuration, in the state's order, each
// with its program, PTZ and score values looked up by its source, or "No cameras configured". A camera
// keeps its card from one refresh to the next, given new values in place, so a click is never lost
// to a refresh. Main thread only; the view model outlives it.
#pragma once

#include "Views/Controls/KeyedRows.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace tessaroy::director {
class AIEngineerViewModel;
struct CameraConfig;
} // namespace tessaroy::director

namespace tessaroy::views {

class CameraConfigCard;

class CamerasTab final : public QWidget {
    Q_OBJECT
public:
    explicit CamerasTab(director::AIEngineerViewModel& viewModel, QWidget* parent = nullptr);

    void refresh();
    const QList<CameraConfigCard*>& cards() const { return cards_.rows(); }

private:
    CameraConfigCard* makeCard(const director::CameraConfig& config);

    director::AIEngineerViewModel& viewModel_;
    QVBoxLayout* column_;
    QLabel* empty_;
    // By each configuration's id and source, which the card's actions hold.
    KeyedRows<std::pair<QUuid, QString>, CameraConfigCard> cards_;
};

} // namespace tessaroy::views
