#include "forms/widgets/label.h"

#include <QEvent>

namespace forms {
// A classic label draws its text right against its border: no indent.
Label::Label(QWidget *parent) : QLabel(parent)
{
    setIndent(0);
}

void Label::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    // QLabel::setText also tells assistive technology of the new name, which
    // screen readers show when asked; Orca does not speak it as it changes,
    // so news for the player goes through forms/widgets/spoken.h.
    setText(shownText(caption));
    fitToText();
}

void Label::setAutoSize(bool on)
{
    m_autoSize = on;
    fitToText();
}

bool Label::event(QEvent *event)
{
    const bool handled = QLabel::event(event);
    // Its window is known once it is polished; a hidden label is sized too.
    if (event->type() == QEvent::Polish) {
        window()->installEventFilter(this);
        fitToText();
    }
    return handled;
}

bool Label::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show)
        fitToText();
    return QLabel::eventFilter(watched, event);
}

void Label::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToText();
}

QString Label::shownText(QString caption)
{
    caption.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    caption.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return caption;
}

// While its window is being built, and while it waits hidden under the boxes
// its load opens, the font and the caption still change: measuring each of
// them would load fonts that are never shown, and before the first box shows.
// The label takes its size when its window is shown, before it is drawn.
void Label::fitToText()
{
    if (m_autoSize && window()->isVisible())
        resize(sizeHint());
}

} // namespace forms
