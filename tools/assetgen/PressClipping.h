#pragma once

#include <QRectF>
#include <QString>

class QPainter;

namespace assetgen {

// A press clipping about the brand: a newspaper or magazine page (or a two-page spread)
// with its masthead, headline, columns of text and a photograph. Clippings are named by
// the number of their file ("16" for "imagens/news/16.jpg").
class PressClipping {
public:
    explicit PressClipping(int number);

    // The shape the article page draws it at, in content units of a 320 x 568 screen.
    QSizeF size() const;
    void paint(QPainter &painter, const QRectF &frame) const;

    // The file numbers of every clipping.
    static const std::vector<int> &numbers();

private:
    int m_number;
};

} // namespace assetgen
