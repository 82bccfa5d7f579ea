/*
 * Looks a code up in the platform's table, taking the first entry that matches. An unknown code
 * falls back to a text with the bare number, such as "errore di sistema n. 1234".
 */
#include "forms/files/systemreasons.h"

#include "forms/files/systemreasons_platform.h"

#include <algorithm>

namespace forms::plainfiles {

QString systemReason(qint64 code)
{
    const QList<KnownReason> &reasons = knownReasons();
    const auto known
        = std::find_if(reasons.cbegin(), reasons.cend(), [code](const KnownReason &reason) { return reason.code == code; });
    if (known != reasons.cend())
        return QString::fromUtf8(known->text);
    return QStringLiteral("errore di sistema n. %1").arg(code);
}

} // namespace forms::plainfiles
