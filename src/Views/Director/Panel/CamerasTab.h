// The director panel's Cameras tab: one card per camera configuration, in the state's order, each
// with its program, PTZ and score values looked up by its source, or "No cameras configured". The
// cards are kept while the list of configurations stays the same and given new values in place,
// so a click is never lost to a refresh. Main thread only; the view model outlives it.
#pragma once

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
    const QList<CameraConfigCard*>& cards() const { return cards_; }

private:
    CameraConfigCard* makeCard(const director::CameraConfig& config);

    director::AIEngineerViewModel& viewModel_;
    QVBoxLayout* column_;
    QLabel* empty_;
    QList<CameraConfigCard*> cards_;
    // Each card's configuration id and source, which its actions hold.
    QList<std::pair<QUuid, QString>> shownKeys_;
};

} // namespace tessaroy::views
