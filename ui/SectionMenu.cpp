#include "ui/SectionMenu.h"

#include "core/App.h"
#include "platform/Group.h"
#include "platform/Image.h"
#include "platform/Panel.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"

namespace {
constexpr double kMenuHeightOfH = 0.04;
constexpr double kMenuAnchorOfWidth = 0.42; // the point of the menu on the centre line
constexpr int kMenuSpeedMs = 250;
} // namespace

SectionMenu::SectionMenu(App &app)
    : QObject(&app)
    , m_app(app) {}

SectionMenu &SectionMenu::of(App &app) {
    if (auto *menu = app.findChild<SectionMenu *>(QString(), Qt::FindDirectChildrenOnly))
        return *menu;
    return *new SectionMenu(app);
}

tl::Panel *SectionMenu::panel() const {
    return m_panel;
}

void SectionMenu::renew() {
    tl::Runtime &rt = m_app.rt();
    if (m_panel)
        m_panel->discard();
    tl::PanelOptions options;
    options.width = kWidthOfW * rt.W();
    options.height = kMenuHeightOfH * rt.H();
    options.anchorOfWidth = kMenuAnchorOfWidth;
    options.speed = kMenuSpeedMs;
    options.inEasing = tl::Easing::OutBack;
    options.outEasing = tl::Easing::OutCubic;
    m_panel = new tl::Panel(rt, options);
    m_panel->setName(QStringLiteral("panel"));
    rt.stage().park(m_panel);
    rt.newImage(m_panel, QStringLiteral("varios/barrapainel.png"), rt.W(), rt.H())
        ->setName(QStringLiteral("background"));
    m_app.state.panel = m_panel;
    m_app.state.o1 = 0;
}

void SectionMenu::lendTo(tl::Group *root) {
    if (m_panel)
        m_panel->moveTo(root);
}

void SectionMenu::takeBack(const tl::Group *root) {
    if (m_panel && root->isAncestorOf(m_panel))
        m_app.rt().stage().park(m_panel);
}

void SectionMenu::openNow(double bottom) {
    if (m_panel)
        m_panel->showNow(bottom);
}

bool SectionMenu::fitsContent() const {
    const tl::Runtime &rt = m_app.rt();
    return m_panel && m_panel->width() == kWidthOfW * rt.W() &&
           m_panel->height() == kMenuHeightOfH * rt.H();
}

void SectionMenu::toggle(double bottom) {
    if (!m_panel)
        return;
    if (m_app.state.o1.value_or(0) == 0) {
        m_panel->show(bottom);
        m_app.state.o1 = 1;
    } else {
        m_panel->hide();
        m_app.state.o1 = 0;
    }
}
