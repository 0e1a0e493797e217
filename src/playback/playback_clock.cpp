// The start watch, the playback clock and the position slider.
#include "app/main_window.h"

void TForm1::Timer4Timer() {}
void TForm1::Timer1Timer() {}
void TForm1::epBMPSlider1Change() {}
void TForm1::epBMPSlider1Click() {}
