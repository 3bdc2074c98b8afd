#include "screens/catalogue/CatalogueScenes.h"

#include "app/App.h"

void registerCatalogueScenes(App &)
{
}
