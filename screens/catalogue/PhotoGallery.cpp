#include "screens/catalogue/PhotoGallery.h"

#include "core/App.h"
#include "platform/Image.h"
#include "platform/ImageButton.h"
#include "platform/Runtime.h"
#include "screens/catalogue/CatalogueModels.h"

namespace {
constexpr double kBackOfW = 0.1;
constexpr double kBackInsetOfW = 0.06; // the back button's centre from the top and right edges
} // namespace

PhotoGallery::PhotoGallery(App &app)
    : AppScreen(app, QStringLiteral("fotografias")) {}

void PhotoGallery::build() {
    // No setV: the gallery keeps the scale factor that the screens before it set.
    FrameLook frame;
    frame.highlight = Section::Catalogue;
    frame.compact = true;
    frame.homeInset = true;
    drawFrame(frame);

    // Only a model page opens the gallery, and it sets both first.
    const int model = app.state.go.value_or(0);
    const int k = app.state.pic.value_or(0);
    auto *photo = rt.newImage(root(), galleryPhoto(model, k), W, H);
    photo->setName(QStringLiteral("photo"));
    setTitle(photoName(model, k));
    photo->setAccessibleName(photoName(model, k));
    photo->setPos(W / 2, H / 2);
    coverWith(photo);
    // It takes every touch, so that nothing of the hidden frame acts beneath it; should it
    // not load, the frame shows again and can be touched again.
    photo->setTouchHandler([](const tl::TouchEvent &) { return true; });
    connect(photo, &tl::Image::failedToLoad, this, [photo] { photo->setTouchHandler({}); });

    const double side = kBackOfW * W;
    auto *back = rt.newButton(root(), QStringLiteral("botoes/back2.png"),
                              QStringLiteral("botoes/back2on.png"), side, side);
    back->setName(QStringLiteral("back"));
    //: %1 is the model's number.
    back->setAccessibleName(tr("Voltar ao modelo %1").arg(model));
    back->setPos(W - kBackInsetOfW * W, kBackInsetOfW * W);
    const auto goBack = [this] { go(modelScene(app.state.go.value_or(0))); };
    setBackAction(goBack);
    back->onRelease([goBack](const tl::TouchEvent &) { goBack(); });
}
