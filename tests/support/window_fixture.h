#pragma once

#include <memory>

#include "app/main_window/main_window.h"
#include "support/fake_audio_player.h"
#include "support/fake_dialogs.h"

// A main window with a fake player and fake dialogs, shown on the offscreen platform.
struct WindowFixture {
    FakeAudioPlayer player;
    FakeDialogs dialogs;
    std::unique_ptr<TForm1> form;

    WindowFixture();
    ~WindowFixture();
};
