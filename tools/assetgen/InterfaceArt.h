#pragma once

#include <QRectF>

class QPainter;

namespace assetgen {

// The contact rows' icons.
enum class ContactIcon { Site, Facebook, Instagram, Mail, Call, Home };

// The frame and furniture of the screens: bars, panels, backdrops, the wordmark, the
// slideshow's page indicator and the contact icons.
class InterfaceArt {
public:
    static void paintTopBar(QPainter &painter, const QRectF &frame);
    static void paintLogo(QPainter &painter, const QRectF &frame);
    // Under the home slides: the brand's colour, for the moments no slide covers it.
    static void paintPlainBackground(QPainter &painter, const QRectF &frame);
    // The translucent off-white sheet that screens lay their content on.
    static void paintContentPanel(QPainter &painter, const QRectF &frame);
    // The dark felt under a press clipping.
    static void paintArticleBackdrop(QPainter &painter, const QRectF &frame);
    // Drawn screen-sized and centred on the section menu, which shows its middle band.
    static void paintMenuBackground(QPainter &painter, const QRectF &frame, double bandShare);
    // Eight dots, the n-th (1..8) lit.
    static void paintPageIndicator(QPainter &painter, const QRectF &frame, int lit);
    // The band behind a row of radio switches.
    static void paintSwitchBand(QPainter &painter, const QRectF &frame);
    static void paintNewsDivider(QPainter &painter, const QRectF &frame);
    // A bar of the About sub-menu, under its label.
    static void paintSubMenuBar(QPainter &painter, const QRectF &frame);
    static void paintContactIcon(QPainter &painter, const QRectF &frame, ContactIcon icon);
};

} // namespace assetgen
