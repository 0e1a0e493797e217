// The song list and the transport buttons.
#include "app/main_window.h"

void TForm1::ComboBox1Change() {}
void TForm1::epEfTrBtn1Click() {}
void TForm1::epEfTrBtn2Click() {}
void TForm1::epEfTrBtn3Click() {}
void TForm1::epEfTrBtn4Click() {}
void TForm1::epEfTrBtn5Click() {}
void TForm1::epEfTrBtn6Click() {}
void TForm1::epEfTrBtn7Click() {}
void TForm1::epEfTrBtn8Click() {}
