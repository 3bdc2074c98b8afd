#pragma once

#include "ui/AppScreen.h"

// fotografias: one full-size photograph of a model over the whole screen, chosen by `go` and
// `pic`, with a back button to the model's page. The compact frame lies hidden beneath it.
class PhotoGallery : public AppScreen {
    Q_OBJECT
public:
    explicit PhotoGallery(App &app);

protected:
    void build() override;
};
