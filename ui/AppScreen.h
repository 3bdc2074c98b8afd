#pragma once

#include "platform/Screen.h"
#include "platform/Tween.h"

#include <QPointer>
#include <QVariantMap>
#include <functional>
#include <optional>

class App;
class QGraphicsOpacityEffect;
namespace tl {
class Container;
class Group;
class Image;
class ImageButton;
class Runtime;
class ScrollView;
} // namespace tl

// The section menu's sections, by the number that identifies their buttons.
enum class Section { None = 0, About = 1, Catalogue = 2, Simulator = 3, News = 4 };

// How a screen's frame looks: which section it highlights, standard or compact, and where
// its home button stands.
struct FrameLook {
    Section highlight = Section::None;
    bool compact = false;
    bool homeInset = false; // the photo gallery's home button, away from the corner
    bool background = true; // the home screen draws its own
    bool home = false;      // the home screen's: its home button opens and closes the menu
};

// A screen of this app, built once the scene manager has removed the screen before: every
// build draws the screen frame (background, top bar, logo, title, language toggles, home
// button, section menu) and then the screen's own content. The language toggles rebuild the screen
// in place. Everything stands in the content area, inside the window's safe area; only what
// fills the screen (the backgrounds, the top bar) reaches on under the phone's glass.
class AppScreen : public tl::Screen {
    Q_OBJECT
public:
    AppScreen(App &app, const QString &name);

    void create() final;
    void tearDown() override;
    void beforeDiscard() override;
    // The window changed: the same content area is placed anew (the screen's top, what fills
    // the screen); a new content area builds the screen again for it, keeping its scroll
    // offsets, its switches, the section menu as it stood and what the screen keeps itself.
    void relayout() override;
    // What the screen's own back control does where it has one; else a section hub goes
    // home, and home has nothing to do (the app is left).
    bool back() override;

    // Rebuilds the screen in place: the whole tree fades to half opacity over `outMs`, the
    // screen is torn down and built again, then fades back over `inMs`. The tree fades as one
    // layer (shownOpacity()); its items keep their own opacity. A rebuild already
    // under way absorbs a second request, so the screen is built once.
    void rebuildWithFade(int outMs, int inMs);
    bool rebuilding() const { return m_rebuilding; }

    // linguaen and linguapt: set the language and rebuild.
    void linguaen();
    void linguapt();

protected:
    // The screen's own build, into an empty root.
    virtual void build() = 0;
    // Called when a language toggle is released, before the rebuild.
    virtual void onLanguageToggle() {}
    // The home screen's current slide, for the section buttons; 0 elsewhere.
    virtual int currentSlide() const { return 0; }
    // The screen's own tear-down, after the common one.
    virtual void ownTearDown() {}

    App &app;
    tl::Runtime &rt;
    double W;
    double H;
    bool english() const;
    tl::Group *root() const;

    // Sets v from the pixel aspect ratio.
    void setV();
    double v() const;
    void drawFrame(const FrameLook &look);
    // The body panel under the frame; returns it.
    tl::Image *drawContentPanel();
    // A section page's skeleton: v, the frame as `look`, the content panel.
    void drawSectionPage(const FrameLook &look);
    // A scroll view across the screen from `top`, `height` units tall, known by `id`, that
    // leaves the pages' shared padding below its last item; over the content panel when no
    // place is given.
    tl::ScrollView *newPageScroll(const QString &id, double top, double height);
    tl::ScrollView *newPageScroll(const QString &id);
    // Where the content panel stands, in content units.
    double contentPanelTop() const;
    double contentPanelHeight() const;
    double contentPanelWidth() const;
    double contentPanelLeft() const;

    // What a screen reader announces the screen as, in the language on screen.
    void setTitle(const QString &title);

    // Goes to a scene; the current screen's objects stay until this handler has returned.
    void go(const QString &scene);
    // The action of the screen's own back control, which the back key takes too; set while
    // the screen builds.
    void setBackAction(std::function<void()> action) { m_backAction = std::move(action); }

    // A picture under the whole screen (a background, a slide): it reaches on to the window's
    // edges under the phone's glass, across and down, or only down where it moves across.
    void fillScreen(tl::Image *picture, bool across = true);
    // What the screen keeps of its own when it is built again for a new content area, and
    // gets back once built.
    virtual QVariantMap keptThroughRelayout() const { return {}; }
    virtual void restoreAfterRelayout(const QVariantMap &kept) { Q_UNUSED(kept); }

    // For a picture that covers the whole screen: what lies under it (the frame, the section
    // menu) is no longer drawn, but its controls still take touches. Should the picture not
    // load, they are drawn again.
    void coverWith(tl::Image *cover);

private:
    // The root's fade layer, made at full opacity when there is none.
    QGraphicsOpacityEffect *fadeLayer();
    void endFade();
    void switchLanguage(int idio);

    // The frame's parts, in drawing order; barH is the top bar's height in units.
    void drawBackground();
    double drawTopBar(); // returns barH
    void drawTitle(double barH);
    void drawCompactTitle(double barH);
    void drawLanguageToggles(double barH);
    // The toggle of a language ("en", "pt"), lit when it is the current one.
    tl::ImageButton *newLanguageToggle(const QString &language, bool current, double side);
    void drawSectionButtons(Section highlight);
    void drawHomeButton(bool inset);
    // Lends the section menu to this screen's tree and draws it.
    void showSectionMenu();
    void onHomeRelease();

    // Places the tree on the screen as the window is now: home's top edge, the shown area,
    // what fills the screen, where the closed section menu waits.
    void placeOnScreen();
    void rebuildForNewArea();
    void restoreLayoutState();
    // Where a line of the title centred at `centre` puts its ink: top and bottom, in units
    // from the bar's top.
    std::pair<double, double> titleInk(const QString &font, const QString &text, int size,
                                       double centre) const;

    struct Fill {
        QPointer<tl::Image> picture;
        bool across;
    };
    // What the screen kept while it is built again for a new content area.
    struct Relayout {
        QVariantMap own;
        QList<double> scrollOffsets; // in drawing order
        QStringList switchesOn;
        bool menuOpen = false;
        std::optional<int> o1;
    };

    bool m_isHome = false;
    QList<Fill> m_fills;
    QPointer<tl::Image> m_bar;
    QPointer<tl::Container> m_barTop; // the bar's own paper up to the screen's top edge
    std::optional<Relayout> m_relayout;
    QPointer<tl::ImageButton> m_home;
    bool m_rebuilding = false;
    std::function<void()> m_backAction;
    tl::TweenHandle m_fade;
};
