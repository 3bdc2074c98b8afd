#include "screens/catalogue/ModelPage.h"

#include "core/App.h"
#include "ui/Theme.h"
#include "platform/Image.h"
#include "platform/ImageButton.h"
#include "platform/Runtime.h"
#include "platform/ScrollView.h"
#include "platform/art/Art.h"

namespace {

constexpr double kThumbnailOfW = 0.2;
// Outer column centres stand this many thumbnail widths inside the content panel's edges.
constexpr double kColumnInsetOfThumbnail = 0.7;
constexpr int kColumns = 3;
// The first grid row's centre, and the step between rows, in thumbnail heights.
constexpr double kFirstRowOfThumbnail = 1;
constexpr double kRowStepOfThumbnail = 1.5;

} // namespace

ModelPage::ModelPage(App &app, const CatalogueModel &model)
    : AppScreen(app, modelScene(model.number))
    , m_model(model) {}

void ModelPage::build() {
    drawSectionPage(FrameLook{Section::Catalogue});
    setTitle(modelName(m_model.number));

    const double headerW = kModelRowWidthOfW * W;
    const double headerH = kModelRowHeightOfWidth * headerW;
    const double headerY = contentPanelTop() + headerH / 2;
    auto *header = rt.newImage(root(), QString::fromLatin1(m_model.image), headerW, headerH);
    header->setName(QStringLiteral("header"));
    header->setPos(W / 2, headerY);

    auto *back = rt.newButton(root(), QStringLiteral("botoes/back.png"),
                              QStringLiteral("botoes/backon.png"), headerW, headerH);
    back->setName(QStringLiteral("back"));
    // It lies over the header, which reads as the model's row does.
    //: %1 is the model's row as it reads, "Nº 7.1, Terracota".
    back->setAccessibleName(tr("%1, voltar ao catálogo").arg(rowName(m_model)));
    back->setPos(W / 2, headerY);
    const auto goBack = [this] { go(QStringLiteral("catalogo")); };
    setBackAction(goBack);
    back->onRelease([goBack](const tl::TouchEvent &) { goBack(); });

    const double gridTop = contentPanelTop() + headerH;
    tl::ScrollView *grid = newPageScroll(QStringLiteral("grid"), gridTop,
                                         contentPanelTop() + contentPanelHeight() - gridTop);

    const double side = kThumbnailOfW * W;
    const double inset = kColumnInsetOfThumbnail * side;
    const double columnX[kColumns] = {contentPanelLeft() + inset, W / 2,
                                      contentPanelLeft() + contentPanelWidth() - inset};
    const QString folder = QStringLiteral("imagens/fotos/%1/").arg(m_model.number);
    for (int k = 1; k <= m_model.thumbnails; ++k) {
        // The thumbnail is its own pressed image: a press shows no change.
        const QString file = folder + QStringLiteral("%1.jpg").arg(k);
        auto *fotografias1 = rt.newButton(grid->content(), file, file, side, side);
        fotografias1->setName(QStringLiteral("fotografias1"));
        fotografias1->setId(k);
        fotografias1->setAccessibleName(photoName(m_model.number, k));
        const int column = (k - 1) % kColumns;
        const int row = (k - 1) / kColumns;
        fotografias1->setPos(columnX[column],
                             (kFirstRowOfThumbnail + kRowStepOfThumbnail * row) * side);
        fotografias1->onPress([this, k] {
            // Recorded on every touch: the gallery that the release opens reads them as it
            // builds. Its photograph decodes while the finger is down.
            app.state.pic = k;
            app.state.go = m_model.number;
            rt.art().ahead(rt.art().shown(galleryPhoto(m_model.number, k), {W, H}));
        });
        fotografias1->onRelease(
            [this](const tl::TouchEvent &) { go(QStringLiteral("fotografias")); });
        // The gallery shows it over the whole screen: 640 x 1136 pixels, 5 ms to decode.
        rt.art().whenIdle(rt.art().shown(galleryPhoto(m_model.number, k), {W, H}));
    }
}
