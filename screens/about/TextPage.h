#pragma once

#include "screens/about/AboutScreen.h"

// origem, quemsomos and notas: the About sub-menu down to the page's own entry (the close
// entry), the page texts as justified paragraphs in a scroll view under it, and the
// remaining entries at the end of the scroll view.
class TextPage : public AboutScreen {
    Q_OBJECT
public:
    static constexpr int kPages = 3;

    // k: the page's position in the sub-menu, 1 to kPages.
    TextPage(App &app, int k);

    // The scroll view's height allowance for page k at pixel aspect ratio r, as a fraction of H.
    static double vscrollOfH(int k, double r);

protected:
    void build() override;

private:
    int m_k;
    double m_vscroll = 0; // units
};
