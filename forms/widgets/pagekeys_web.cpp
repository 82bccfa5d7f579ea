#include "forms/widgets/pagekeys_web.h"

#include <QWidget>
#include <QtGlobal>

#include <emscripten.h>

namespace forms {
namespace {

EM_JS(void, showPageKeys, (const char *mode), {
    if (typeof mcmTasti === 'function')
        mcmTasti(UTF8ToString(mode));
});

// A control that takes typed text and has not said that it wants numbers.
bool takesLetters(const QWidget *control)
{
    constexpr Qt::InputMethodHints numbers = Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly;
    return control && control->testAttribute(Qt::WA_InputMethodEnabled) && !(control->inputMethodHints() & numbers);
}

// The page's keys stand in for Qt's input method, which would open the
// device's own keyboard over the window, and on some devices loses or
// doubles what is typed. Qt reads this as the application starts.
void leaveInputToThePageKeys()
{
    qputenv("QT_IM_MODULE", "none");
}
Q_CONSTRUCTOR_FUNCTION(leaveInputToThePageKeys)

} // namespace

void showPageKeysFor(const QWidget *focused)
{
    showPageKeys(takesLetters(focused) ? "lettere" : "cifre");
}

} // namespace forms
