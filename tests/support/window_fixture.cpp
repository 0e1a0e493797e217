/*
 * Builds and shows the main form on the fixture's player and dialogs, registering font
 * substitutions before the form exists.
 */
#include "support/window_fixture.h"

#include <QTest>

#include "app/fonts.h"

using namespace core;

WindowFixture::WindowFixture() {
    registerFontSubstitutions();
    form = std::make_unique<TForm1>(player, dialogs);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) qWarning("main window was not exposed");
}

WindowFixture::~WindowFixture() = default;
