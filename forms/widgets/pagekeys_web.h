#pragma once

class QWidget;

namespace forms {

// A page on a touch screen shows keys of its own beside the window. They
// follow the control that has the focus: letters while a box asks for a
// text (the name), digits otherwise.
void showPageKeysFor(const QWidget *focused);

} // namespace forms
