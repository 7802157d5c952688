// A project's thumbnail: the picture at the entry's thumbnail path filling a 16:9 area with
// rounded corners, or, until it has loaded and when there is no path or the file does not
// load, the placeholder with the "tv" symbol (and "No Preview" in the large form). The file is
// read and decoded on a worker thread, so a slow or large file never stalls the hub; a picture
// that arrives after its view has gone is dropped. Owned by its card or row; main thread.
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <optional>

namespace tessaroy::views {

class ThumbnailView final : public QWidget {
    Q_OBJECT
public:
    enum class Form {
        card, // as wide as offered, 16:9, with "No Preview"
        row, // 80 by 45, symbol only
    };

    ThumbnailView(const std::optional<QString>& thumbnailPath, Form form, QWidget* parent = nullptr);

    bool showsPlaceholder() const { return m_picture.isNull(); }
    bool hasHeightForWidth() const override { return m_form == Form::card; }
    int heightForWidth(int width) const override { return width * 9 / 16; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void startLoading(const QString& path);
    void showPicture(const QImage& picture);

    Form m_form;
    QWidget* m_placeholder = nullptr;
    QPixmap m_picture;
    // The picture scaled to cover `m_scaledFor`, made again only when the size changes.
    QPixmap m_scaled;
    QSize m_scaledFor;
};

} // namespace tessaroy::views
