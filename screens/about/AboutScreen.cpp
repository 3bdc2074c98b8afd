#include "screens/about/AboutScreen.h"

#include "ui/Theme.h"
#include "platform/Image.h"
#include "platform/ImageButton.h"
#include "platform/Runtime.h"
#include "platform/Text.h"

#include <array>

namespace {

struct Entry {
    const char *label;
    const char *scene;
};

constexpr std::array<Entry, AboutScreen::kEntries> kMenu{{
    {QT_TRANSLATE_NOOP("AboutScreen", "Origem"), "origem"},
    {QT_TRANSLATE_NOOP("AboutScreen", "Quem Somos"), "quemsomos"},
    //: The sub-menu's entry of the notes and credits page.
    {QT_TRANSLATE_NOOP("AboutScreen", "Sobre"), "notas"},
    {QT_TRANSLATE_NOOP("AboutScreen", "Contactos"), "contactos"},
}};

constexpr double kBarHeightOfWidth = 0.18;
constexpr double kLabelBoxOfW = 0.75;
constexpr double kLabelSize = 28;
constexpr double kEntryGapOfH = 0.02;             // between one bar and the next
constexpr double kFirstEntryBelowPanelOfH = 0.07; // the first fixed centre under the panel's top

// Numbers out of range are clamped, so 0 gives the first entry and 9 the last.
const Entry &entryAt(int entry) {
    return kMenu[size_t(qBound(1, entry, AboutScreen::kEntries) - 1)];
}

} // namespace

AboutScreen::AboutScreen(App &app, const QString &name)
    : AppScreen(app, name) {}

QString AboutScreen::entryScene(int entry) {
    return QString::fromLatin1(entryAt(entry).scene);
}

void AboutScreen::drawAboutFrame() {
    drawSectionPage(FrameLook{Section::About});
    // The hub is About; a page, its own entry.
    const int page = entryIndex(name());
    //: The About section's hub, as its section button calls it.
    setTitle(page ? titulos().at(page - 1) : tr("História"));
}

// Compares with each entry's scene in turn; a name that is not in the menu, the hub's included,
// gives 0, and drawAboutFrame() then uses the hub's title.
int AboutScreen::entryIndex(const QString &scene) {
    for (int entry = 1; entry <= kEntries; ++entry) {
        if (entryScene(entry) == scene)
            return entry;
    }
    return 0;
}

QStringList AboutScreen::titulos() const {
    QStringList labels;
    for (const Entry &e : kMenu)
        labels.append(tr(e.label));
    return labels;
}

QList<std::function<void()>> AboutScreen::funexp() {
    QList<std::function<void()>> handlers;
    for (const Entry &e : kMenu) {
        const QString scene = QString::fromLatin1(e.scene);
        handlers.append([this, scene] { go(scene); });
    }
    return handlers;
}

AboutScreen::EntryObjects AboutScreen::drawEntry(QGraphicsItem *parent, int entry, double centreY,
                                                 EntryKind kind) {
    const double x = W / 2;
    auto *bar = rt.newImage(parent, QStringLiteral("varios/bbranca.png"), barWidth(), barHeight());
    bar->setPos(x, centreY);

    auto *label = rt.newText(parent, titulos().at(entry - 1), theme::kHand, kLabelSize,
                             kLabelBoxOfW * W, tl::Text::Align::Left);
    label->setColor(theme::kSubMenuLabel);
    label->setPos(x, centreY);
    label->setName(QStringLiteral("entryLabel%1").arg(entry));
    label->setAccessibleRole(tl::DisplayObject::AccessibleRole::None); // its button says it

    const bool close = kind == EntryKind::Close;
    auto *button = rt.newButton(
        parent, close ? QStringLiteral("botoes/close.png") : QStringLiteral("botoes/open.png"),
        close ? QStringLiteral("botoes/closeon.png") : QStringLiteral("botoes/openon.png"),
        barWidth(), barHeight());
    button->setPos(x, centreY);
    button->setId(entry);
    button->setName(QStringLiteral("entry%1").arg(entry));
    // Named first by the words on its bar.
    //: A page's own entry in the sub-menu, which closes the page; %1 is its label.
    button->setAccessibleName(close ? tr("%1, fechar").arg(titulos().at(entry - 1))
                                    : titulos().at(entry - 1));
    const std::function<void()> action =
        close ? std::function<void()>([this] { go(hubScene()); }) : funexp().at(entry - 1);
    button->onRelease([action](const tl::TouchEvent &) { action(); });
    // A page's own entry is its way back to the hub.
    if (close)
        setBackAction(action);
    return {bar, label, button};
}

double AboutScreen::barWidth() const {
    return contentPanelWidth();
}

double AboutScreen::barHeight() const {
    return kBarHeightOfWidth * barWidth();
}

double AboutScreen::entryPitch() const {
    return barHeight() + kEntryGapOfH * H;
}

// With bars 54 high and H 480 the pitch is 54 + 9.6 = 63.6, so entry 3 is centred 33.6 + 127.2 =
// 160.8 under the panel's top.
double AboutScreen::fixedEntryY(int entry) const {
    return contentPanelTop() + kFirstEntryBelowPanelOfH * H + (entry - 1) * entryPitch();
}
