// A project's thumbnail: the picture at the entry's thumbnail path filling a 16:9 area with
// rounded corners, or, when there is no path or the file does not load, the placeholder with
// the "tv" symbol (and "No Preview" in the large form). Owned by its card or row; main thread.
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
    Form m_form;
    QPixmap m_picture;
};

} // namespace tessaroy::views
