#pragma once

#include <QString>
#include <QtGlobal>

namespace forms::plainfiles {

// Why the platform refused a file, in Italian: its own texts follow the
// system's language, or are English where no Italian ones are installed.
// code is errno on Unix and in the browser, GetLastError() on Windows.
QString systemReason(qint64 code);

} // namespace forms::plainfiles
