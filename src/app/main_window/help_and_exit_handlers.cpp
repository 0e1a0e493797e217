// Exit and Help: the two commands that belong to no subsystem.
#include "app/help/help_window.h"
#include "app/main_window/main_window.h"

using namespace core;

void TForm1::epEfTrBtn13Click() {
    if (Form2 != nullptr) Form2->exec();
}

void TForm1::epEfTrBtn14Click() {
    close();
}
