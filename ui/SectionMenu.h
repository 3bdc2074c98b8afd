#pragma once

#include <QObject>
#include <QPointer>

class App;
namespace tl {
class Group;
class Panel;
} // namespace tl

// The section menu's owner, the one display object that outlives screens: it lives as long as
// the app, makes a new, closed panel each time the home screen is built, lends the panel to each
// screen's frame as it is, and takes it back before that screen's content is destroyed. The
// app state's `panel` and `o1` show what it holds; only this owner writes them.
class SectionMenu : public QObject {
    Q_OBJECT
public:
    static constexpr double kWidthOfW = 0.85;

    // The app's one section menu, made the first time it is asked for.
    static SectionMenu &of(App &app);

    tl::Panel *panel() const;
    // Discards the panel there was and makes a new, closed one, waiting off the display.
    void renew();
    // Puts the panel into a screen's tree, keeping its place and any motion under way.
    void lendTo(tl::Group *root);
    // Takes the panel back from a screen whose content is about to go.
    void takeBack(const tl::Group *root);
    // Drops the panel down to `bottom` (content units from the top) or sends it back up.
    void toggle(double bottom);
    // Stands the panel open at `bottom` at once, as a screen laid out anew had it.
    void openNow(double bottom);
    // Whether the panel was made for the content area as it is now.
    bool fitsContent() const;

private:
    explicit SectionMenu(App &app);

    App &m_app;
    QPointer<tl::Panel> m_panel;
};
