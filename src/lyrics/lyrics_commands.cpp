// Open lyrics and Save.
#include "app/main_window.h"

void TForm1::epEfTrBtn9Click() {}

void TForm1::epEfTrBtn10Click() {}
