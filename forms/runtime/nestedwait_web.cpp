#include "forms/runtime/nestedwait.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimerEvent>

#include <emscripten.h>

#include <memory>
#include <utility>
#include <vector>

namespace forms {
namespace {

// A page's one thread waits (for a box, for storage, for a lock) by setting
// the program's stack aside, unwound, until the browser has news for it; it
// can set aside one stack only. Meanwhile the browser goes on calling the
// program for its events and timers, on a stack of their own: a handler run
// there could not wait in turn, and a box it asked for would freeze the page
// (the time running out under the exit box, a key pressed while a box is
// asked for). So while a stack is set aside, every event whose handler may
// ask for a box is kept, the waiting stack is woken, and the events are
// given to it as it runs again: the handler runs inside the wait, where a
// box waits in turn, and after what the wait was for, as on the desktop.

EM_JS(int, stackIsSetAside, (), {
    return typeof Asyncify !== 'undefined' && Asyncify.currData ? 1 : 0;
});

bool mayAskForABox(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Timer:
        return true;
    default:
        return false;
    }
}

struct KeptEvent
{
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;
};

std::vector<KeptEvent> &keptEvents()
{
    static std::vector<KeptEvent> kept;
    return kept;
}

// A timer the browser runs late runs once for all the ticks it missed, as
// on the desktop; a single-shot timer then fires once.
bool isKeptAlready(const QObject *receiver, const QEvent &event)
{
    if (event.type() != QEvent::Timer)
        return false;
    const int timerId = static_cast<const QTimerEvent &>(event).timerId();
    for (const KeptEvent &kept : keptEvents()) {
        if (kept.receiver == receiver && kept.event->type() == QEvent::Timer
            && static_cast<const QTimerEvent &>(*kept.event).timerId() == timerId)
            return true;
    }
    return false;
}

// Sees every event before any filter or handler does: data holds the
// receiver, the event and where to put the result of sending it.
bool keepForTheWaitingStack(void **data)
{
    auto *receiver = static_cast<QObject *>(data[0]);
    auto *event = static_cast<QEvent *>(data[1]);
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher || !mayAskForABox(event->type()) || !stackIsSetAside())
        return false;
    if (!isKeptAlready(receiver, *event))
        keptEvents().push_back({receiver, std::unique_ptr<QEvent>(event->clone())});
    *static_cast<bool *>(data[2]) = true;
    dispatcher->wakeUp();
    return true;
}

// Every turn of a loop on the program's own stack begins here: the kept
// events are posted, and the same turn gives them.
void giveKeptEvents()
{
    if (keptEvents().empty() || stackIsSetAside())
        return;
    for (KeptEvent &kept : std::exchange(keptEvents(), {})) {
        if (kept.receiver)
            QCoreApplication::postEvent(kept.receiver, kept.event.release());
    }
}

void keepEventsWhileAStackIsSetAside()
{
    static const bool seesEveryEvent
        = QInternal::registerCallback(QInternal::EventNotifyCallback, keepForTheWaitingStack);
    Q_UNUSED(seesEveryEvent)
    static QPointer<QAbstractEventDispatcher> watched;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (watched == dispatcher)
        return;
    watched = dispatcher;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher, giveKeptEvents);
}

} // namespace

int waitNested(const std::function<int()> &exec)
{
    keepEventsWhileAStackIsSetAside();
    return exec();
}

} // namespace forms
