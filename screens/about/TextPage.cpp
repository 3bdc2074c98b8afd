#include "screens/about/TextPage.h"

#include "core/App.h"
#include "core/DisplayConfig.h"
#include "ui/Justify.h"
#include "ui/Theme.h"
#include "platform/Group.h"
#include "platform/Runtime.h"
#include "platform/ScrollView.h"
#include "screens/about/PageTexts.h"

#include <array>

namespace {

struct PageRow {
    QStringList (*texts)();
    std::array<double, DisplayConfig::kRatioBands> vscroll; // fractions of H, by ratio band
};

const std::array<PageRow, TextPage::kPages> kPageTable{{
    {origemTexts, {0.015, 0.02, 0.02, 0.03}},
    {quemsomosTexts, {0.03, 0.04, 0.04, 0.05}},
    {notasTexts, {0.05, 0.06, 0.06, 0.07}},
}};

constexpr double kFirstTextTop = 10; // units from the top of the scroll content
constexpr double kTextGap = 15;      // units below each paragraph
constexpr double kTrailingEntryBelowTextOfH = 0.07;

const PageRow &pageRow(int k) {
    return kPageTable[size_t(qBound(1, k, TextPage::kPages) - 1)];
}

} // namespace

TextPage::TextPage(App &app, int k)
    : AboutScreen(app, entryScene(k))
    , m_k(k) {}

double TextPage::vscrollOfH(int k, double r) {
    return pageRow(k).vscroll[size_t(DisplayConfig::ratioBand(r))];
}

void TextPage::build() {
    app.state.zo = 0;
    m_vscroll = vscrollOfH(m_k, app.r) * H;
    drawAboutFrame();

    for (int entry = 1; entry <= m_k; ++entry)
        drawEntry(root(), entry, fixedEntryY(entry),
                  entry == m_k ? EntryKind::Close : EntryKind::Open);

    const double top = fixedEntryY(m_k) + barHeight() / 2;
    // The allowance by ratio band leaves the area inside the content panel up to a ratio of
    // about 2.03; on taller screens it would reach below the panel, and stops at its edge.
    const double height = qMin(contentPanelHeight() - m_k * barHeight() - m_vscroll,
                               contentPanelTop() + contentPanelHeight() - top);
    tl::Group *content = newPageScroll(QStringLiteral("onBottom"), top, height)->content();

    const QStringList myText1 = pageRow(m_k).texts();
    const double y = justify::placeParagraphs(rt, content, myText1, W, kFirstTextTop, kTextGap);

    const double firstTrailing = y + kTrailingEntryBelowTextOfH * H;
    for (int entry = m_k + 1; entry <= kEntries; ++entry)
        drawEntry(content, entry, firstTrailing + (entry - m_k - 1) * entryPitch(),
                  EntryKind::Open);
}
