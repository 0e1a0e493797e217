// The lyric preview: its load when a song plays, and its tick.
#include "app/main_window.h"

void TForm1::LoadPreview() {}
void TForm1::Timer2Timer() {}
