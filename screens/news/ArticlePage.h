#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

// One press-clipping page: its scene, its entry in the news list, and where its clipping
// starts. Measures are fractions of the content width W and height H.
struct ArticlePage {
    // A length of ofW·W + ofH·H content units.
    struct Length {
        double ofW = 0;
        double ofH = 0;
        double in(double W, double H) const { return ofW * W + ofH * H; }
    };
    enum class From { Edge, Centre }; // a start names the left or top edge, or the centre

    const char *scene;
    int listPosition; // 1 to 18, from the top of the news list
    const char *image;
    Length width;
    Length height;
    From fromX;
    Length x;
    From fromY;
    Length y;

    QSizeF size(double W, double H) const;
    // The clipping's starting centre, in content coordinates.
    QPointF startCentre(double W, double H) const;

    // The nine pages, in the news list's order from the bottom up.
    static const QList<ArticlePage> &all();
    // The page behind a news list position, or null for a link entry.
    static const ArticlePage *atListPosition(int position);
};
