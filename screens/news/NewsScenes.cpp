#include "screens/news/NewsScenes.h"

#include "app/App.h"

void registerNewsScenes(App &)
{
}
