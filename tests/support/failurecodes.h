#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <utility>

// This platform's error codes (errno, or GetLastError() on Windows) for what
// keeps a record file from a teacher, each named by what happened.
QList<std::pair<QString, qint64>> commonFailureCodes();
