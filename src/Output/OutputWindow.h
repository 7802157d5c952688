// The output's borderless full-screen window "Tessaroy LED Output" on one screen. It shows the newest
// picture the render thread presented, drawn 1:1 without scaling; a picture presented before the last
// one was painted replaces it. Closing it from outside is announced through `closedByUser`.
// Made, shown and released on the main thread; `present` from any thread.
#pragma once

#include "Output/OutputSurface.h"

#include <QRasterWindow>

#include <atomic>
#include <mutex>

class QScreen;

namespace tessaroy::output {

class OutputWindow final : public QRasterWindow, public OutputSurface {
    Q_OBJECT
public:
    static inline const QString windowTitle = QStringLiteral("Tessaroy LED Output");

    explicit OutputWindow(QScreen& screen);
    ~OutputWindow() override;

    QSize pixelSize() const override { return pixelSize_; }
    void present(QImage picture) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    const QSize pixelSize_;
    std::mutex pictureMutex_;
    QImage picture_;
    std::atomic<bool> repaintPosted_ {false};
    bool closingOurselves_ = false;
};

} // namespace tessaroy::output
