#pragma once

#include "ui/AppScreen.h"

// noticias: the brand's press and media coverage, newest first, in one scrolling column.
// Each entry is a title, a sub-line with its date and source, and a button whose image
// tells whether it opens a press clipping in the app, a video, a web article or a post.
class NewsListScreen : public AppScreen {
    Q_OBJECT
public:
    static constexpr int kEntries = 18;

    explicit NewsListScreen(App &app);

    // An entry's title on one line, without its leading dash: what a screen reader says of it.
    static QString spokenTitle(int position);
    // The list positions whose entries open a link (from the settings) rather than a press
    // clipping, from the top.
    static QList<int> linkPositions();

protected:
    void build() override;

private:
    // fungonoticias: what releasing the button of a list position (1 to 18) does.
    void openEntry(int position);
};
