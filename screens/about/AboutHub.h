#pragma once

#include "screens/about/AboutScreen.h"

// historia: the About hub, the four sub-menu entries on the content panel, all of them open.
class AboutHub : public AboutScreen {
    Q_OBJECT
public:
    explicit AboutHub(App &app);

protected:
    void build() override;
};
