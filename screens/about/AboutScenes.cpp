#include "screens/about/AboutScenes.h"

#include "app/App.h"

void registerAboutScenes(App &)
{
}
