#include "screens/simulator/SimulatorScenes.h"

#include "app/App.h"

void registerSimulatorScenes(App &)
{
}
