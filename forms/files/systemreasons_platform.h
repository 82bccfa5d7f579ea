#pragma once

#include <QList>
#include <QtGlobal>

namespace forms::plainfiles {

struct KnownReason
{
    qint64 code;
    const char *text; // UTF-8
};

// The codes a record file can meet on this platform, each with its reason.
// Where two names share a number, the first one listed gives the reason.
const QList<KnownReason> &knownReasons();

} // namespace forms::plainfiles
