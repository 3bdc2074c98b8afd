#include "tests/platform/ScrollRows.h"

#include "platform/Circle.h"
#include "platform/ImageButton.h"
#include "platform/ScrollView.h"
#include "platform/TouchEvent.h"
#include "tests/platform/Rig.h"

namespace {
const QString kNormal = QStringLiteral("botoes/ok.png");
const QString kPressed = QStringLiteral("botoes/okon.png");
} // namespace

ScrollRows ScrollRows::build(Rig &rig, int rows, QStringList &phases) {
    ScrollRows built;
    built.scroll = rig.rt().newScrollView(rig.layer(), 0, kTop, 320, kHeight);
    for (int i = 0; i < rows; ++i) {
        tl::Circle *dot = rig.rt().newCircle(built.scroll->content(), kRow / 2);
        dot->setPos(40, kRow / 2 + kRow * i);
    }
    rig.writeImage(kNormal, {10, 10});
    rig.writeImage(kPressed, {10, 10});
    built.button = rig.rt().newButton(built.scroll->content(), kNormal, kPressed, 200, 40);
    built.button->setPos(200, kRow / 2);
    built.button->onEvent(
        [&phases](const tl::TouchEvent &e) { phases.append(tl::phaseName(e.phase)); });
    return built;
}
