#pragma once

#include "tools/assetgen/Catalogue.h"

#include <QRectF>

class QPainter;

namespace assetgen {

// A catalogue photograph of one model: the cloak on a figure against a studio sweep,
// framed by the photograph's number (full length, close-up, back view, detail...). The
// thumbnail is a square crop of the same photograph, and the catalogue row shows the
// model from its first photograph, so all three agree in colour and cut.
class StudioPhoto {
public:
    StudioPhoto(const Model &model, int photo);

    // The full-size photograph, filling frame.
    void paint(QPainter &painter, const QRectF &frame) const;
    // The square thumbnail of the same photograph.
    void paintThumbnail(QPainter &painter, const QRectF &square) const;

    // The catalogue row: the model's label and colour on its cloth, beside its photograph.
    static void paintRow(QPainter &painter, const QRectF &frame, const Model &model);
    // The collection picture: the season's nine colours folded in a stack.
    static void paintCollection(QPainter &painter, const QRectF &frame);

    // Full-size photographs are drawn at this shape; thumbnails crop a square from it.
    static constexpr double kAspect = 320.0 / 568.0;

private:
    void paintScene(QPainter &painter, const QRectF &frame) const;
    void paintNumber(QPainter &painter, const QRectF &frame, double badgeRadius,
                     bool withModel) const;

    const Model &m_model;
    int m_photo;
};

} // namespace assetgen
