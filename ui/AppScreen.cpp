#include "ui/AppScreen.h"

#include "core/App.h"
#include "core/DisplayConfig.h"
#include "ui/SectionMenu.h"
#include "ui/Theme.h"
#include "platform/Accessibility.h"
#include "platform/Clock.h"
#include "platform/Container.h"
#include "platform/Group.h"
#include "platform/Image.h"
#include "platform/ImageButton.h"
#include "platform/Panel.h"
#include "platform/RadioSwitch.h"
#include "platform/Runtime.h"
#include "platform/SceneManager.h"
#include "platform/ScrollView.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "platform/Text.h"
#include "platform/TouchRouter.h"
#include "platform/art/Art.h"
#include "platform/fonts/Fonts.h"

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QPainterPath>
#include <array>

namespace {

struct SectionButton {
    Section section;
    const char *scene;
    double widthOfPanel;
    double centreOffset; // units from the panel's centre at W = 320
    const char *image;   // base name; "en" and "on" are added
    bool englishForm;
    const char *name; // what a screen reader calls it: first what the button reads
};

constexpr std::array<SectionButton, 4> kSections{{
    {Section::About, "historia", 1.0 / 5, -110, "historia", true,
     QT_TRANSLATE_NOOP("AppScreen", "História")},
    {Section::Catalogue, "catalogo", 1.0 / 5, -55, "catalogo", true,
     QT_TRANSLATE_NOOP("AppScreen", "Catálogo")},
    {Section::Simulator, "drovels", 2.0 / 5, 27.2, "drovels", false,
     //: The button reads "MY TESSALINE" in both languages.
     QT_TRANSLATE_NOOP("AppScreen", "My Tessaline, simulador de preços")},
    {Section::News, "noticias", 1.0 / 5, 109.5, "noticias", true,
     QT_TRANSLATE_NOOP("AppScreen", "Notícias")},
}};

// The menu's width at W = 320, for which the buttons' centre offsets are given: on other
// widths the buttons' widths follow the panel, and their offsets with them, so that they
// tile it as they do there instead of overlapping.
constexpr double kOffsetsPanelWidth = SectionMenu::kWidthOfW * 320;

// Frame measures.
constexpr double kLogoWidthOfH = 0.32;
constexpr double kLogoHeightOfH = 0.15;
constexpr double kLogoCentreOfOwnWidth = 0.55;
constexpr double kLogoCentreYOfH = 0.9;
constexpr double kCompactLogoWidthV = 816;
constexpr double kCompactLogoHeightV = 235;
constexpr double kTitleBoxOfW = 0.9;
constexpr double kTitleCentreOfW = 0.46;
constexpr double kTitleSize = 23;
constexpr double kCompactTitleSize = 33;
constexpr double kTitleAboveBar = 0.12; // of the bar's height, above its centre
constexpr double kAppBelowBar = 0.28;   // of the bar's height, below its centre
// The title's ink keeps this far inside the bar, and its two lines this far apart, in units;
// where size 23 does not fit (short bars), both lines are set in the largest whole size that
// does.
constexpr double kTitleInkMargin = 0.25;
constexpr int kSmallestTitleSize = 10;
// The bar's own paper, above its gold rule, reaches on to the screen's top edge under the
// phone's glass: its top part, this share of its height, is drawn stretched up there.
constexpr double kBarPaperOfBar = 0.1;
// The touch id of the switches pressed again when a screen is built for a new content area:
// one no finger and no reader uses.
constexpr int kRelayoutTouchId = (1 << 20) + 1;
constexpr double kToggleOfBar = 0.5;
constexpr double kEnglishToggleOfW = 0.92;
constexpr double kToggleSpacing = 1.2; // toggle widths between the two centres
constexpr double kHomeButtonV = 163;
constexpr double kHomeInsetOfSize = 0.7;
constexpr double kContentPanelGapOfH = 0.06;

// Whether an object and what it holds are drawn; groups and containers draw nothing of
// their own either way.
void setDrawn(QGraphicsItem *item, bool drawn) {
    const auto *object = dynamic_cast<const tl::DisplayObject *>(item->toGraphicsObject());
    if (object && object->kind() != tl::DisplayObject::Kind::Group &&
        object->kind() != tl::DisplayObject::Kind::Container)
        item->setFlag(QGraphicsItem::ItemHasNoContents, !drawn);
    for (QGraphicsItem *child : item->childItems())
        setDrawn(child, drawn);
}

QString image(const char *base, bool english, bool on) {
    return QStringLiteral("botoes/%1%2%3.png")
        .arg(QLatin1String(base), english ? QStringLiteral("en") : QString(),
             on ? QStringLiteral("on") : QString());
}

} // namespace

AppScreen::AppScreen(App &app_, const QString &name)
    : tl::Screen(name)
    , app(app_)
    , rt(app_.rt())
    , W(app_.W())
    , H(app_.H()) {
    // The section buttons carry the scene names; the screen's root is told apart from them.
    view()->setName(QStringLiteral("screen-") + name);
    // A screen reader announces the screen by its root, named by each build's setTitle.
    view()->setAccessibleRole(tl::DisplayObject::AccessibleRole::Heading);
    // Where the keyboard has the focus: a gold band between edges of the brand's burgundy.
    tl::FocusRing::Style ring;
    ring.band = theme::kGold;
    ring.edge = theme::kBurgundy;
    rt.stage().accessibility().setFocusRingStyle(ring);
}

void AppScreen::setTitle(const QString &title) {
    root()->setAccessibleName(title);
}

bool AppScreen::english() const {
    return app.state.english();
}

tl::Group *AppScreen::root() const {
    return view();
}

void AppScreen::create() {
    m_backAction = {};
    // A rebuild's old tree is on its way out: only what this build draws is placed.
    m_fills.clear();
    m_bar = nullptr;
    m_barTop = nullptr;
    // Every text of the build is read in the language of `idio` as it stands now.
    app.applyLanguage();
    build();
    placeOnScreen();
    if (m_relayout)
        restoreLayoutState();
    // Every section screen stands on the content panel, opens the section menu, and the
    // articles on their backdrop: full-screen pictures that take 5 to 11 ms to decode, done
    // while the screen is idle rather than in the first frame of the next, and kept.
    const std::pair<QString, QSizeF> shared[] = {
        {QStringLiteral("varios/fundo2.png"), {contentPanelWidth(), contentPanelHeight()}},
        {QStringLiteral("varios/barrapainel.png"), {W, H}},
        {QStringLiteral("varios/fundo3.jpg"), {W, H}}};
    for (const auto &[name, units] : shared) {
        rt.art().keepAlways(name);
        rt.art().whenIdle(rt.art().shown(name, units));
    }
    // The frame's small art stands on every screen; let go between one screen and the next,
    // a long run would decode it again on almost every visit. Together it is about 0.6 MiB at
    // 2 device pixels per unit, 2.3 MiB from 3: little beside the keep limit.
    for (const QString &name :
         {QStringLiteral("varios/branca.png"), QStringLiteral("varios/logo.png"),
          QStringLiteral("botoes/en.png"), QStringLiteral("botoes/enon.png"),
          QStringLiteral("botoes/pt.png"), QStringLiteral("botoes/pton.png")})
        rt.art().keepAlways(name);
}

void AppScreen::setV() {
    app.state.v = DisplayConfig::buttonScale(app.r);
}

double AppScreen::v() const {
    return app.state.v.value_or(DisplayConfig::buttonScale(app.r));
}

void AppScreen::tearDown() {
    // An article page's app-wide handlers never outlive it.
    rt.router().clearAppTapHandler();
    rt.router().clearAppTouchHandler();
    ownTearDown();
}

void AppScreen::beforeDiscard() {
    // The section menu belongs to the app state: detach it, never destroy it with the screen.
    SectionMenu::of(app).takeBack(root());
}

bool AppScreen::back() {
    if (m_backAction) {
        // Copied: the action may end this screen.
        const std::function<void()> action = m_backAction;
        action();
        return true;
    }
    if (m_isHome) {
        // An open menu is closed first, as the home button would; only then is the app left.
        if (app.state.o1.value_or(0) != 1)
            return false;
        onHomeRelease();
        return true;
    }
    go(QStringLiteral("scene1"));
    return true;
}

void AppScreen::go(const QString &scene) {
    rt.scenes().gotoScene(scene);
}

void AppScreen::drawFrame(const FrameLook &look) {
    m_isHome = look.home;
    if (look.background)
        drawBackground();
    const double barH = drawTopBar();
    if (look.compact)
        drawCompactTitle(barH);
    else
        drawTitle(barH);
    drawLanguageToggles(barH);
    drawSectionButtons(look.highlight);
    drawHomeButton(look.homeInset);
    showSectionMenu();
}

void AppScreen::drawBackground() {
    AppState &s = app.state;
    if (s.fotodrovel && *s.fotodrovel >= 1 && *s.fotodrovel <= 8)
        s.imagembg = QStringLiteral("imagens/bg%1.jpg").arg(*s.fotodrovel);
    // Before any slide was chosen there is no photograph to show; the bar and panel still draw.
    if (s.imagembg) {
        tl::Image *photograph = rt.newImage(root(), *s.imagembg, W, H);
        photograph->setPos(W / 2, H / 2);
        fillScreen(photograph);
        rt.stage().view().setBackdrop(photograph);
    }
}

double AppScreen::drawTopBar() {
    const double barH = theme::kBarHeightOfH * H;
    // Beneath the bar, its paper up to the screen's top edge where the screen reaches above
    // the content area (placeOnScreen sizes it).
    m_barTop = rt.newContainer(root(), W, 0);
    m_barTop->setName(QStringLiteral("bar-top"));
    m_barTop->setVisible(false);
    tl::Stage::setFillsScreen(m_barTop);
    tl::Stage::setFillsScreen(rt.newImage(m_barTop, QStringLiteral("varios/branca.png"), W, barH));
    auto *bar = rt.newImage(root(), QStringLiteral("varios/branca.png"), W, barH);
    bar->setPos(W / 2, barH / 2);
    tl::Stage::setFillsScreen(bar);
    app.state.barratopo = bar;
    m_bar = bar;
    return barH;
}

void AppScreen::drawCompactTitle(double barH) {
    tl::Group *g = root();
    auto *logo = rt.newImage(g, QStringLiteral("varios/logo.png"), kCompactLogoWidthV * v(),
                             kCompactLogoHeightV * v());
    logo->setPos(W - logo->width() / 2, kLogoCentreYOfH * H);
    int size = kCompactTitleSize;
    for (; size > kSmallestTitleSize; --size) {
        const auto [top, bottom] =
            titleInk(theme::kThin, QStringLiteral("Tessaline"), size, barH / 2);
        if (top >= kTitleInkMargin && bottom <= barH - kTitleInkMargin)
            break;
    }
    auto *title = rt.newText(g, QStringLiteral("Tessaline"), theme::kThin, size, kTitleBoxOfW * W,
                             tl::Text::Align::Center);
    title->setColor(theme::kDarkGrey);
    title->setPos(W / 2, barH / 2);
}

std::pair<double, double> AppScreen::titleInk(const QString &font, const QString &text, int size,
                                              double centre) const {
    // A text's box is as tall as its font, centred on its position, with the baseline an
    // ascent below the box's top; the letters' outlines from the baseline.
    const QFont f = rt.fonts().font(font, size);
    const QFontMetricsF metrics(f);
    QPainterPath outline;
    outline.addText(QPointF(0, 0), f, text);
    const QRectF ink = outline.boundingRect();
    const double baseline = centre - metrics.height() / 2 + metrics.ascent();
    return {baseline + ink.top(), baseline + ink.bottom()};
}

void AppScreen::drawTitle(double barH) {
    tl::Group *g = root();
    const double logoW = kLogoWidthOfH * H;
    auto *logo = rt.newImage(g, QStringLiteral("varios/logo.png"), logoW, kLogoHeightOfH * H);
    logo->setPos(kLogoCentreOfOwnWidth * logoW, kLogoCentreYOfH * H);
    // The two lines stand where the bar's heights put them; on a bar too short for size 23
    // both are set smaller until the ink of each stays inside the bar and clear of the other.
    const double titleY = barH / 2 - kTitleAboveBar * barH;
    const double appY = barH / 2 + kAppBelowBar * barH;
    int size = kTitleSize;
    for (; size > kSmallestTitleSize; --size) {
        const auto [top, titleBottom] =
            titleInk(theme::kSans, QStringLiteral("Tessaline"), size, titleY);
        const auto [appTop, bottom] = titleInk(theme::kHand, QStringLiteral("App"), size, appY);
        if (top >= kTitleInkMargin && bottom <= barH - kTitleInkMargin &&
            titleBottom + kTitleInkMargin <= appTop)
            break;
    }
    auto *title = rt.newText(g, QStringLiteral("Tessaline"), theme::kSans, size, kTitleBoxOfW * W,
                             tl::Text::Align::Center);
    title->setColor(theme::kDarkGrey);
    title->setPos(kTitleCentreOfW * W, titleY);
    title->setAccessibleName(QStringLiteral("Tessaline App"));
    auto *sub = rt.newText(g, QStringLiteral("App"), theme::kHand, size, kTitleBoxOfW * W,
                           tl::Text::Align::Center);
    sub->setAccessibleRole(tl::DisplayObject::AccessibleRole::None); // read with the title
    sub->setColor(theme::kDarkGrey);
    sub->setPos(kTitleCentreOfW * W, appY);
}

void AppScreen::drawLanguageToggles(double barH) {
    // English on the right, Portuguese a little more than a toggle's width to its left; each
    // language by its own name, whatever the language on screen.
    const double side = kToggleOfBar * barH;
    const bool en = english();
    tl::ImageButton *toEnglish = newLanguageToggle(QStringLiteral("en"), en, side);
    toEnglish->setPos(kEnglishToggleOfW * W, barH / 2);
    toEnglish->setName(QStringLiteral("linguaen"));
    toEnglish->onRelease([this](const tl::TouchEvent &) { linguaen(); });
    // First what the toggle reads.
    toEnglish->setAccessibleName(QStringLiteral("EN, English"));
    tl::ImageButton *toPortuguese = newLanguageToggle(QStringLiteral("pt"), !en, side);
    toPortuguese->setPos(kEnglishToggleOfW * W - kToggleSpacing * side, barH / 2);
    toPortuguese->setName(QStringLiteral("linguapt"));
    toPortuguese->onRelease([this](const tl::TouchEvent &) { linguapt(); });
    toPortuguese->setAccessibleName(QStringLiteral("PT, Português"));
}

tl::ImageButton *AppScreen::newLanguageToggle(const QString &language, bool current, double side) {
    const QString lit = QStringLiteral("botoes/%1on.png").arg(language);
    auto *toggle = rt.newButton(
        root(), current ? lit : QStringLiteral("botoes/%1.png").arg(language), lit, side, side);
    toggle->setAccessibleRole(tl::DisplayObject::AccessibleRole::Radio);
    toggle->setAccessibleChecked(current);
    return toggle;
}

void AppScreen::drawHomeButton(bool inset) {
    const double homeSize = kHomeButtonV * v();
    auto *home = rt.newButton(root(), QStringLiteral("botoes/painel.png"),
                              QStringLiteral("botoes/painelon.png"), homeSize, homeSize);
    const double centre = (inset ? kHomeInsetOfSize : 0.5) * homeSize;
    home->setPos(centre, centre);
    home->setName(QStringLiteral("home"));
    home->onRelease([this](const tl::TouchEvent &) { onHomeRelease(); });
    if (m_isHome) {
        home->setAccessibleName(QStringLiteral("Menu"));
        home->setAccessibleExpanded(app.state.o1.value_or(0) == 1);
        // The menu it drops down is read right after it, ahead of the photograph under it.
        home->setAccessibleControls(SectionMenu::of(app).panel());
    } else {
        //: The button reads "MENU" and goes to the home screen.
        home->setAccessibleName(tr("Menu, Início"));
    }
    m_home = home;
}

void AppScreen::showSectionMenu() {
    // The panel keeps its place and any motion under way; a screen before may have covered it.
    SectionMenu &menu = SectionMenu::of(app);
    menu.lendTo(root());
    if (menu.panel())
        setDrawn(menu.panel(), true);
}

void AppScreen::fillScreen(tl::Image *picture, bool across) {
    tl::Stage::setFillsScreen(picture);
    m_fills.append({picture, across});
}

void AppScreen::placeOnScreen() {
    tl::Stage &stage = rt.stage();
    // Home starts at the top edge of the screen, also where the letterbox leaves a band
    // above the content area; the top of the safe area, where a phone's glass leaves one.
    if (m_isHome)
        root()->setPos(0, qMin(0.0, stage.safeArea().top()));
    // The window draws the screen where its tree stands, and on to its edges where the
    // phone's glass keeps the content area away from them.
    const QRectF screen = stage.toScreenEdges(QRectF(root()->pos(), QSizeF(W, H)));
    stage.setShownArea(screen);
    const QRectF local = screen.translated(-root()->pos());
    for (const Fill &fill : std::as_const(m_fills)) {
        if (!fill.picture)
            continue;
        if (fill.across) {
            fill.picture->setSize(local.width(), local.height());
            fill.picture->setPos(local.center());
        } else {
            fill.picture->setSize(fill.picture->width(), local.height());
            fill.picture->setY(local.center().y());
        }
    }
    if (m_bar && m_barTop) {
        const double barH = m_bar->height();
        m_bar->setSize(local.width(), barH);
        m_bar->setX(local.center().x());
        const double above = -local.top();
        m_barTop->setVisible(above > 0);
        if (above > 0) {
            m_barTop->setSize(local.width(), above);
            m_barTop->setPos(local.center().x(), -above / 2);
            for (QGraphicsItem *child : m_barTop->childItems()) {
                if (auto *paper = dynamic_cast<tl::Image *>(child->toGraphicsObject())) {
                    const double tall = qMax(barH, above / kBarPaperOfBar);
                    paper->setSize(local.width(), tall);
                    paper->setPos(0, tall / 2 - above / 2);
                }
            }
        }
    }
    // Closed, the section menu waits above the screen's top edge.
    if (tl::Panel *panel = SectionMenu::of(app).panel(); panel && root()->isAncestorOf(panel))
        panel->setClosedBottom(local.top());
}

void AppScreen::relayout() {
    if (W == app.W() && H == app.H()) {
        placeOnScreen();
        return;
    }
    rebuildForNewArea();
}

void AppScreen::rebuildForNewArea() {
    // The fingers down were on the old layout: the system takes them away, as when a phone
    // turns.
    rt.stage().view().cancelAll();
    Relayout kept;
    kept.own = keptThroughRelayout();
    std::function<void(QGraphicsItem *)> walk = [&](QGraphicsItem *item) {
        for (QGraphicsItem *child : item->childItems()) {
            if (auto *scroll = dynamic_cast<tl::ScrollView *>(child->toGraphicsObject()))
                kept.scrollOffsets.append(scroll->scrollY());
            if (auto *radio = dynamic_cast<tl::RadioSwitch *>(child->toGraphicsObject());
                radio && radio->isOn())
                kept.switchesOn.append(radio->name());
            walk(child);
        }
    };
    walk(root());
    SectionMenu &menu = SectionMenu::of(app);
    kept.menuOpen = menu.panel() && menu.panel()->open();
    kept.o1 = app.state.o1;
    W = app.W();
    H = app.H();
    // The content area's shape gives v: even the screen that keeps the v it found (the photo
    // view) is laid out with the new one.
    if (app.state.v)
        setV();
    // The section menu made for the old area goes; home makes its own.
    if (!m_isHome && !menu.fitsContent())
        menu.renew();
    m_relayout = kept;
    rt.scenes().reload();
    m_relayout.reset();
}

void AppScreen::restoreLayoutState() {
    const Relayout &kept = *m_relayout;
    SectionMenu &menu = SectionMenu::of(app);
    if (kept.menuOpen) {
        const tl::Image *bar = app.state.barratopo;
        menu.openNow(bar ? bar->y() + bar->height() : theme::kBarHeightOfH * H * 1.5);
    }
    app.state.o1 = kept.o1;
    if (m_home && m_isHome)
        m_home->setAccessibleExpanded(kept.o1.value_or(0) == 1);
    qsizetype scroll = 0;
    std::function<void(QGraphicsItem *)> walk = [&](QGraphicsItem *item) {
        for (QGraphicsItem *child : item->childItems()) {
            auto *object = child->toGraphicsObject();
            if (auto *view = dynamic_cast<tl::ScrollView *>(object);
                view && scroll < kept.scrollOffsets.size())
                view->jumpToY(kept.scrollOffsets.at(scroll++));
            if (auto *radio = dynamic_cast<tl::RadioSwitch *>(object);
                radio && kept.switchesOn.contains(radio->name()))
                rt.router().activate(radio, radio->scenePos(), kRelayoutTouchId, rt.clock().now());
            walk(child);
        }
    };
    walk(root());
    restoreAfterRelayout(kept.own);
}

void AppScreen::coverWith(tl::Image *cover) {
    const auto drawBelow = [this, cover](bool drawn) {
        for (QGraphicsItem *item : root()->childItems()) {
            if (item == cover)
                break;
            setDrawn(item, drawn);
        }
    };
    drawBelow(false);
    connect(cover, &tl::Image::failedToLoad, this, [drawBelow] { drawBelow(true); });
}

void AppScreen::drawSectionButtons(Section highlight) {
    tl::Panel *panel = SectionMenu::of(app).panel();
    if (!panel)
        return;
    for (QGraphicsItem *child : panel->childItems()) {
        auto *button = dynamic_cast<tl::ImageButton *>(child->toGraphicsObject());
        if (button)
            button->discard();
    }
    const bool en = english();
    for (const SectionButton &b : kSections) {
        const bool lit = b.section == highlight;
        const bool useEnglish = en && b.englishForm;
        const QString pressed = image(b.image, useEnglish, true);
        const QString normal = lit ? pressed : image(b.image, useEnglish, false);
        auto *button =
            rt.newButton(panel, normal, pressed, b.widthOfPanel * panel->width(), panel->height());
        button->setPos(b.centreOffset * panel->width() / kOffsetsPanelWidth, 0);
        button->setId(int(b.section));
        button->setName(QString::fromLatin1(b.scene));
        // A reader hears which is the section showing, not only that it is on.
        const QString name = tr(b.name);
        //: A section button's name, when its section is the one showing.
        button->setAccessibleName(lit ? tr("%1, secção actual").arg(name) : name);
        button->setAccessibleChecked(lit);
        const QString scene = QString::fromLatin1(b.scene);
        button->onRelease([this, scene](const tl::TouchEvent &) {
            if (m_isHome)
                app.state.fotodrovel = currentSlide();
            go(scene);
        });
    }
}

void AppScreen::onHomeRelease() {
    if (!m_isHome) {
        go(QStringLiteral("scene1"));
        return;
    }
    // Open, the menu's bottom edge stands a bar's height below the bar's centre.
    SectionMenu &menu = SectionMenu::of(app);
    if (!menu.panel())
        return;
    const tl::Image *bar = app.state.barratopo;
    menu.toggle(bar ? bar->y() + bar->height() : theme::kBarHeightOfH * H * 1.5);
    if (m_home)
        m_home->setAccessibleExpanded(app.state.o1.value_or(0) == 1);
}

tl::Image *AppScreen::drawContentPanel() {
    auto *panel = rt.newImage(root(), QStringLiteral("varios/fundo2.png"), contentPanelWidth(),
                              contentPanelHeight());
    panel->setPos(W / 2, contentPanelTop() + contentPanelHeight() / 2);
    return panel;
}

void AppScreen::drawSectionPage(const FrameLook &look) {
    setV();
    drawFrame(look);
    drawContentPanel();
}

tl::ScrollView *AppScreen::newPageScroll(const QString &id, double top, double height) {
    tl::ScrollView *scroll = rt.newScrollView(root(), 0, top, W, height);
    scroll->setId(id);
    scroll->setBottomPadding(theme::kScrollBottomPadding);
    return scroll;
}

tl::ScrollView *AppScreen::newPageScroll(const QString &id) {
    return newPageScroll(id, contentPanelTop(), contentPanelHeight());
}

double AppScreen::contentPanelTop() const {
    return theme::kBarHeightOfH * H + kContentPanelGapOfH * H;
}

double AppScreen::contentPanelHeight() const {
    return theme::kContentPanelHeightOfH * H;
}

double AppScreen::contentPanelWidth() const {
    return theme::kContentPanelWidthOfW * W;
}

double AppScreen::contentPanelLeft() const {
    return (W - contentPanelWidth()) / 2;
}

void AppScreen::linguaen() {
    switchLanguage(2);
}

void AppScreen::linguapt() {
    switchLanguage(1);
}

void AppScreen::switchLanguage(int idio) {
    app.state.idio = idio;
    app.applyLanguage();
    onLanguageToggle();
    rebuildWithFade(theme::kSwitchFadeOutMs, theme::kSwitchFadeInMs);
}

QGraphicsOpacityEffect *AppScreen::fadeLayer() {
    if (auto *layer = qobject_cast<QGraphicsOpacityEffect *>(root()->graphicsEffect()))
        return layer;
    auto *layer = new QGraphicsOpacityEffect;
    layer->setOpacity(1);
    root()->setGraphicsEffect(layer);
    return layer;
}

void AppScreen::endFade() {
    // Once the fade's own callback has returned; a fade begun since keeps its layer.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_rebuilding && !m_fade.running())
                root()->setGraphicsEffect(nullptr);
        },
        Qt::QueuedConnection);
}

void AppScreen::rebuildWithFade(int outMs, int inMs) {
    if (m_rebuilding)
        return;
    m_rebuilding = true;
    m_fade.cancel();
    // Opacity on the root would draw every item with it, text at ten times the cost: the
    // tree is drawn once into the layer, and the layer blended.
    QGraphicsOpacityEffect *layer = fadeLayer();
    m_fade = tl::tween(
        layer, "opacity", theme::kSwitchDimAlpha, outMs, tl::Easing::InExpo, [this, layer, inMs] {
            // The screen may have been left while it was dimming: then there is
            // nothing to rebuild.
            if (rt.scenes().currentScreen() != this)
                return;
            rt.scenes().reload();
            m_rebuilding = false;
            m_fade =
                tl::tween(layer, "opacity", 1.0, inMs, tl::Easing::OutExpo, [this] { endFade(); });
        });
}
