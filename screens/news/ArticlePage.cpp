/*
 * Holds the fixed table of press-clipping pages and turns their measures, stored as fractions of W
 * and H, into content units for the current screen. List positions missing from the table are link
 * entries, so the table also decides which news entries open inside the app.
 */
#include "screens/news/ArticlePage.h"

namespace {
using L = ArticlePage::Length;
constexpr ArticlePage::From kEdge = ArticlePage::From::Edge;
constexpr ArticlePage::From kCentre = ArticlePage::From::Centre;
} // namespace

const QList<ArticlePage> &ArticlePage::all() {
    // Built on the first call and never changed afterwards, so references and pointers to its
    // elements stay valid; ArticleScreen keeps one as a member.
    static const QList<ArticlePage> pages{
        {"news1", 18, "imagens/news/1.jpg", L{2, 0}, L{0, 1.7}, kEdge, L{}, kEdge, L{}},
        {"news2", 17, "imagens/news/2.jpg", L{2, 0}, L{0, 1}, kEdge, L{}, kEdge, L{}},
        {"news3", 16, "imagens/news/3.jpg", L{0, 1}, L{0, 1}, kCentre, L{0.9, 0}, kEdge, L{}},
        {"news4", 15, "imagens/news/4.jpg", L{1, 0}, L{2.6, 0}, kCentre, L{0.5, 0}, kEdge, L{}},
        {"news5", 14, "imagens/news/5.jpg", L{1, 0}, L{2, 0}, kCentre, L{0.5, 0}, kEdge, L{}},
        // The clipping of news9 is the file numbered 6.
        {"news9", 9, "imagens/news/6.jpg", L{0, 1.47}, L{0, 1}, kEdge, L{}, kCentre, L{0, 0.5}},
        // 0.5 W less 0.3 of its own width of 3 W.
        {"news16", 3, "imagens/news/16.jpg", L{3, 0}, L{0, 1}, kCentre, L{-0.4, 0}, kEdge, L{}},
        {"news17", 2, "imagens/news/17.jpg", L{1, 0}, L{0, 1.5}, kCentre, L{0.5, 0}, kEdge, L{}},
        {"news18", 1, "imagens/news/18.jpg", L{1, 0}, L{0, 1.5}, kCentre, L{0.5, 0}, kEdge, L{}},
    };
    return pages;
}

QSizeF ArticlePage::size(double W, double H) const {
    return {width.in(W, H), height.in(W, H)};
}

// An Edge start gains half the clipping's size, while a Centre start is used as it is. For news1,
// 2 W wide and 1.7 H high from the edges at 0, the centre is (W, 0.85 H).
QPointF ArticlePage::startCentre(double W, double H) const {
    const QSizeF s = size(W, H);
    const double cx = x.in(W, H) + (fromX == From::Edge ? s.width() / 2 : 0);
    const double cy = y.in(W, H) + (fromY == From::Edge ? s.height() / 2 : 0);
    return {cx, cy};
}

const ArticlePage *ArticlePage::atListPosition(int position) {
    for (const ArticlePage &page : all()) {
        if (page.listPosition == position)
            return &page;
    }
    return nullptr;
}
