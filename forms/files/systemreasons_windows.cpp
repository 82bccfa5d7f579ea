/*
 * Table of GetLastError codes that a record file may meet on Windows, each with its Italian
 * reason, built once on the first call.
 */
#include "forms/files/systemreasons_platform.h"

#include <windows.h>

// GetLastError().
namespace forms::plainfiles {

const QList<KnownReason> &knownReasons()
{
    // Distinct codes that call for the same answer share one text, such as the two disk-full
    // codes, the two out-of-memory codes and the four read and write faults. The lookup takes the
    // first matching entry, so a code listed twice would show only its first text.
    // ERROR_ACCESS_DENIED is also one of the codes that replaceFile treats as busy. Its reason
    // therefore shows there only once the wait runs out. ERROR_CANT_RESOLVE_FILENAME takes the
    // text that ELOOP has on Unix.
    static const QList<KnownReason> reasons{
        {ERROR_FILE_NOT_FOUND, "non esiste"},
        {ERROR_PATH_NOT_FOUND, "non esiste la cartella che lo contiene"},
        {ERROR_INVALID_DRIVE, "il disco non esiste"},
        {ERROR_DIRECTORY, "una parte del percorso non è una cartella"},
        {ERROR_INVALID_NAME, "il nome non è valido"},
        {ERROR_BAD_PATHNAME, "il nome non è valido"},
        {ERROR_FILENAME_EXCED_RANGE, "il nome o il percorso è troppo lungo"},
        {ERROR_CANT_RESOLVE_FILENAME, "il percorso passa per troppi collegamenti simbolici"},
        {ERROR_ACCESS_DENIED, "non hai il permesso di usarlo"},
        {ERROR_CANT_ACCESS_FILE, "non si riesce ad aprirlo"},
        {ERROR_WRITE_PROTECT, "il disco è di sola lettura"},
        {ERROR_DISK_FULL, "il disco è pieno"},
        {ERROR_HANDLE_DISK_FULL, "il disco è pieno"},
        {ERROR_NOT_READY, "il disco non è pronto: è inserito?"},
        {ERROR_DEVICE_NOT_CONNECTED, "il disco o il dispositivo non è collegato"},
        {ERROR_CRC, "il disco non è riuscito a leggerlo o a scriverlo"},
        {ERROR_READ_FAULT, "il disco non è riuscito a leggerlo o a scriverlo"},
        {ERROR_WRITE_FAULT, "il disco non è riuscito a leggerlo o a scriverlo"},
        {ERROR_GEN_FAILURE, "il disco non è riuscito a leggerlo o a scriverlo"},
        {ERROR_FILE_EXISTS, "esiste già"},
        {ERROR_ALREADY_EXISTS, "esiste già"},
        {ERROR_DIR_NOT_EMPTY, "è una cartella non vuota"},
        {ERROR_NOT_SAME_DEVICE, "non si può spostare su un altro disco"},
        {ERROR_SHARING_VIOLATION, "è in uso da un altro programma"},
        {ERROR_USER_MAPPED_FILE, "è in uso da un altro programma"},
        {ERROR_LOCK_VIOLATION, "un altro programma lo tiene bloccato"},
        {ERROR_DELETE_PENDING, "sta per essere cancellato"},
        {ERROR_TOO_MANY_OPEN_FILES, "il gioco ha troppi file aperti"},
        {ERROR_NOT_ENOUGH_MEMORY, "la memoria non basta"},
        {ERROR_OUTOFMEMORY, "la memoria non basta"},
        {ERROR_BAD_NETPATH, "la cartella in rete non è raggiungibile"},
        {ERROR_BAD_NET_NAME, "la cartella in rete non è raggiungibile"},
        {ERROR_NETNAME_DELETED, "la cartella in rete non è più raggiungibile"},
        {ERROR_UNEXP_NET_ERR, "la cartella in rete non è più raggiungibile"},
        {ERROR_NOT_SUPPORTED, "questo disco non permette l'operazione"},
    };
    return reasons;
}

} // namespace forms::plainfiles
