// Even time distribution.
#include "app/main_window.h"

void TForm1::epEfTrBtn15Click() {}
