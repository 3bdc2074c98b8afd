#include "screens/about/ContactsPage.h"

#include "core/App.h"
#include "ui/Theme.h"
#include "platform/Alerts.h"
#include "platform/Group.h"
#include "platform/Image.h"
#include "platform/ImageButton.h"
#include "platform/Runtime.h"
#include "platform/ScrollView.h"
#include "platform/System.h"
#include "platform/Text.h"

namespace {

constexpr double kFirstEntryOfH = 0.073; // the first entry's centre under the content's top
constexpr double kRowsBelowLabel = 40;   // units under the fourth entry's label
constexpr double kHeadingSize = 18;
constexpr double kHeadingBoxOfW = 0.75;
constexpr double kHeadingToIcon = 25; // units between the heading and the icon's top
constexpr double kIconWidthV = 80;
constexpr double kIconHeightV = 84;
constexpr double kValueSize = 15;
constexpr double kValueBoxOfW = 0.6;
constexpr double kValueGap = 8;           // units between the icon and its value
constexpr double kTouchAreaHeightV = 160; // twice the icon's width
constexpr double kRowGap = 50;            // units under the icon's bottom
constexpr double kValueClearance = 2;     // units around a value within its row

} // namespace

ContactsPage::ContactsPage(App &app)
    : AboutScreen(app, entryScene(kEntries)) {}

void ContactsPage::build() {
    drawAboutFrame();
    tl::Group *content = newPageScroll(QStringLiteral("onBottom"))->content();

    EntryObjects last{};
    for (int entry = 1; entry <= kEntries; ++entry)
        last = drawEntry(content, entry, kFirstEntryOfH * H + (entry - 1) * entryPitch(),
                         entry == kEntries ? EntryKind::Close : EntryKind::Open);

    const Settings &s = app.settings;
    const QStringList cena1{tr("CLIQUE"),   tr("SIGA"),  tr("SIGA"),
                            tr("CONTACTE"), tr("LIGUE"), tr("VISITE-NOS (GPS)")};
    const QStringList cenaicon{
        QStringLiteral("varios/site.png"),  QStringLiteral("varios/face.png"),
        QStringLiteral("varios/insta.png"), QStringLiteral("varios/mail.png"),
        QStringLiteral("varios/call.png"),  QStringLiteral("varios/home.png")};
    const QStringList cena2{s.web,
                            s.facebook,
                            s.instagram,
                            s.email,
                            s.phoneShownInternational(),
                            QStringLiteral("Tessaline Atelier\n%1\n%2 %3")
                                .arg(s.addressStreet, s.addressPostcode, s.addressTown)};
    // The rows by what they do, for a screen reader.
    const QStringList spoken{tr("Abrir o site"),         tr("Seguir no Facebook"),
                             tr("Seguir no Instagram"),  tr("Enviar um e-mail"),
                             tr("Ligar para o atelier"), tr("Direcções até ao atelier")};
    QList<std::function<void()>> funicon;
    for (const QString &url : rowUrls(s))
        funicon.append([this, url] { openUrl(url); });
    funicon.append([this] { visit(); });

    const double v = this->v();
    const double boxLeft = (W - kHeadingBoxOfW * W) / 2;
    double y = last.label->y() + last.label->height() / 2 + kRowsBelowLabel;
    for (int row = 0; row < kRows; ++row) {
        auto *heading = rt.newText(content, cena1[row], theme::kSans, kHeadingSize,
                                   kHeadingBoxOfW * W, tl::Text::Align::Left);
        heading->setColor(theme::kDarkGrey);
        heading->setPos(W / 2, y);
        heading->setName(QStringLiteral("heading%1").arg(row + 1));

        auto *icon = rt.newImage(content, cenaicon[row], kIconWidthV * v, kIconHeightV * v);
        auto *value = rt.newText(content, cena2[row], theme::kSans, kValueSize, kValueBoxOfW * W,
                                 tl::Text::Align::Left);
        value->setColor(theme::kDarkGrey);
        value->setAnchorX(0);
        value->setName(QStringLiteral("value%1").arg(row + 1));
        // A value of many lines (a long address) keeps clear of the heading above, its row's
        // edges and the next heading; the usual ones stand as the icon does.
        const double valueHalf = value->height() / 2 + kValueClearance;
        y += heading->height() / 2 + qMax(kIconHeightV / 2 * v + kHeadingToIcon, valueHalf);
        icon->setPos(boxLeft + icon->width() / 2, y);
        value->setPos(boxLeft + icon->width() + kValueGap, y);

        auto *area = rt.newButton(content, QStringLiteral("botoes/icon.png"),
                                  QStringLiteral("botoes/icon.png"), contentPanelWidth(),
                                  qMax(kTouchAreaHeightV * v, 2 * valueHalf));
        area->setPos(W / 2, y);
        area->setName(QStringLiteral("row%1").arg(row + 1));
        area->setAccessibleName(spoken[row]);
        area->onRelease([action = funicon[row]](const tl::TouchEvent &) { action(); });

        y += qMax(kIconHeightV / 2 * v + kRowGap, valueHalf + kHeadingToIcon);
    }
}

void ContactsPage::openUrl(const QString &url) {
    // Whether anything on the device could open it is not the page's concern.
    rt.system().openUrl(url);
}

QStringList ContactsPage::rowUrls(const Settings &s) {
    return {QStringLiteral("http://") + s.web, QStringLiteral("http://") + s.facebook,
            QStringLiteral("http://") + s.instagram, QStringLiteral("mailto:") + s.email,
            s.phoneUrl()};
}

QString ContactsPage::directionsUrl(const Settings &s, const QString &lat, const QString &lon) {
    return QStringLiteral("http://%1/maps?saddr=%2,%3&daddr=%4,%5")
        .arg(s.mapHost, lat, lon, QString::asprintf("%.6f", s.atelierLatitude),
             QString::asprintf("%.6f", s.atelierLongitude));
}

void ContactsPage::visit() {
    const AppState &state = app.state;
    if (state.lat && state.long_) {
        openUrl(directionsUrl(app.settings, *state.lat, *state.long_));
        return;
    }
    rt.alerts().show(tr("ALERTA"), tr("Por favor, active o GPS do seu dispositivo!"),
                     {QStringLiteral("OK")});
}
