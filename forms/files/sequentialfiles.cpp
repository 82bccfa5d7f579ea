#include "forms/files/sequentialfiles.h"

#include "forms/files/plainfiles.h"
#include "forms/runtime/runtimeerror.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace forms {

using namespace plainfiles;

namespace {

QString asideName(const QString &path)
{
    return path + QStringLiteral(".new");
}

QString commitMarkName(const QStringList &paths)
{
    return paths.first() + QStringLiteral(".commit");
}

void writeAside(const QString &path, const QByteArray &content)
{
    // What is put in place replaces a link: refuse one, as a read would.
    refuseUnlessPlain(path);
    PlainFile file(asideName(path), Access::replace);
    file.write(content);
    file.syncToDisk();
}

void discardAside(const QStringList &paths)
{
    for (const QString &path : paths)
        QFile::remove(asideName(path));
}

// The point of no return: from here on the new files are put in place, by
// this print or, if it is killed, by the next one to touch the files.
void createCommitMark(const QString &mark)
{
    PlainFile(mark, Access::replace).syncToDisk();
    syncFolderOf(mark);
}

void putInPlace(const QString &path)
{
    const QString aside = asideName(path);
    if (QFileInfo::exists(aside)) // else put in place before a kill
        replaceFile(aside, path);
}

void putAllInPlace(const QStringList &paths)
{
    for (const QString &path : paths)
        putInPlace(path);
    syncFolderOf(paths.first());
    const QString mark = commitMarkName(paths);
    if (!QFile::remove(mark))
        fail(deviceIoError, mark, QStringLiteral("non riesco a cancellarlo"));
    syncFolderOf(mark);
}

QString decodeLocal8Bit(const QByteArray &bytes)
{
    QStringDecoder local(QStringDecoder::System);
    const QString text = local.decode(bytes);
    return local.hasError() ? QString::fromLatin1(bytes) : text;
}

QByteArray readBytes(const QString &path, qint64 limit)
{
    return PlainFile(path, Access::read).read(limit);
}

void replaceAllOrNone(const QList<std::pair<QString, QByteArray>> &contentForPath)
{
    QStringList paths;
    for (const auto &[path, content] : contentForPath)
        paths << path;
    // A commit mark left by an earlier print would put this one in place
    // before it is whole.
    finishInterruptedPrint(paths);
    try {
        for (const auto &[path, content] : contentForPath)
            writeAside(path, content);
    } catch (const RuntimeError &) {
        discardAside(paths);
        throw;
    }
    createCommitMark(commitMarkName(paths));
    putAllInPlace(paths);
}

} // namespace

void createFile(const QString &path)
{
    PlainFile(path, Access::append); // opened and closed at once
}

QString readFile(const QString &path, qint64 limit)
{
    return decodeLocal8Bit(readBytes(path, limit));
}

void printLinesToFiles(const QList<std::pair<QString, QString>> &lineForPath)
{
    QList<std::pair<QString, QByteArray>> contentForPath;
    for (const auto &[path, line] : lineForPath)
        contentForPath.append({path, line.toLocal8Bit() + "\r\n"});
    replaceAllOrNone(contentForPath);
}

void copyFilesTogether(const QList<std::pair<QString, QString>> &sourceForPath, qint64 limit)
{
    QList<std::pair<QString, QByteArray>> contentForPath;
    for (const auto &[path, source] : sourceForPath)
        contentForPath.append({path, readBytes(source, limit)});
    replaceAllOrNone(contentForPath);
}

void finishInterruptedPrint(const QStringList &paths)
{
    if (QFileInfo::exists(commitMarkName(paths)))
        putAllInPlace(paths);
    else
        discardAside(paths);
}

} // namespace forms
