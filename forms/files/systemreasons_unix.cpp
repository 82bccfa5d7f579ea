/*
 * Table of errno codes that a record file may meet, each with its Italian reason, built once on
 * the first call and kept for the program's whole run.
 */
#include "forms/files/systemreasons_platform.h"

#include <cerrno>

// errno, on Unix and in the browser.
namespace forms::plainfiles {

const QList<KnownReason> &knownReasons()
{
    // On some systems pairs such as EAGAIN and EWOULDBLOCK, or ENOTSUP and EOPNOTSUPP, share one
    // number. Each pair is given the same text, so whichever entry is found first gives the same
    // reason. ELOOP keeps the text for a path through too many links, because openPlainHandle
    // calls refuseUnlessPlain first, and that already names a link standing in place of the file.
    static const QList<KnownReason> reasons{
        {ENOENT, "non esiste, o non esiste la cartella che lo contiene"},
        {ENOTDIR, "una parte del percorso non è una cartella"},
        {EISDIR, "è una cartella, non un file"},
        {ENAMETOOLONG, "il nome o il percorso è troppo lungo"},
        {ELOOP, "il percorso passa per troppi collegamenti simbolici"},
        {EACCES, "non hai il permesso di usarlo"},
        {EPERM, "non hai il permesso di farlo"},
        {EROFS, "il disco è di sola lettura"},
        {ENOSPC, "il disco è pieno"},
        {EDQUOT, "hai finito lo spazio che ti è concesso sul disco"},
        {EFBIG, "è troppo grande"},
        {EIO, "il disco non è riuscito a leggerlo o a scriverlo"},
        {EEXIST, "esiste già"},
        {ENOTEMPTY, "è una cartella non vuota"},
        {EXDEV, "non si può spostare su un altro disco"},
        {EBUSY, "è in uso da un altro programma"},
        {ETXTBSY, "è in uso da un altro programma"},
        {EAGAIN, "è occupato: riprova tra poco"},
        {EWOULDBLOCK, "è occupato: riprova tra poco"},
        {EINTR, "l'operazione è stata interrotta"},
        {EMFILE, "il gioco ha troppi file aperti"},
        {ENFILE, "il computer ha troppi file aperti"},
        {ENOMEM, "la memoria non basta"},
        {ENXIO, "il disco o il dispositivo non è collegato"},
        {ENODEV, "il disco o il dispositivo non è collegato"},
        {ESTALE, "la cartella in rete non è più raggiungibile"},
        {ETIMEDOUT, "la cartella in rete non risponde"},
        {ENOTSUP, "questo disco non permette l'operazione"},
        {EOPNOTSUPP, "questo disco non permette l'operazione"},
        {EINVAL, "il nome non è valido, o questo disco non permette l'operazione"},
        {ENOLCK, "il computer non riesce a riservarlo per il gioco"},
    };
    return reasons;
}

} // namespace forms::plainfiles
