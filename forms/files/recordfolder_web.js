// The shared folder of the browser build, one for every tab of this browser
// profile, kept in the browser's IndexedDB. The program sees a folder of
// files in memory: before the program starts, it is filled with what the
// browser kept; taking a file's lock reads it again, and letting the lock go
// writes every file back in one transaction, so that a save is kept whole
// or not at all, and is only said kept once the browser has committed it.
//
// The lock is a lease written in the same database. IndexedDB runs the
// transactions that write one store one at a time, across tabs, so taking a
// lease is a step that no other tab can split; it needs no Web Locks, which
// plain http:// pages and older browsers lack. A lease ends when its holder
// lets go, or LEASE_MS after it was taken (a tab closed or crashed while
// holding it); a holder whose lease another tab has taken over since
// writes nothing.
(function () {
    'use strict';

    var FOLDER = '/Record di questo browser';
    // Where earlier builds kept the folder, and so where this one keeps it:
    // a record per file, keyed by its path under /primato.
    var DATABASE = '/primato';
    var DATABASE_VERSION = 21;
    var STORE = 'FILE_DATA';
    var KEPT_PREFIX = '/primato/';
    // Longer than a save takes, shorter than a game waits for the lock.
    var LEASE_MS = 4000;
    // A start that hears nothing from the storage plays without a record.
    var START_WAIT_MS = 10000;

    var tab = String(Date.now()) + '-' + String(Math.random()).slice(2);
    var held = {};          // lock path -> true while this tab holds its lease
    var database = null;

    function keptFiles() {
        return IDBKeyRange.bound(KEPT_PREFIX, KEPT_PREFIX + '\uffff');
    }

    function warn(what, error) {
        console.warn('mcm-mcd: ' + what, error);
    }

    function openDatabase() {
        if (database)
            return Promise.resolve(database);
        return new Promise(function (resolve, reject) {
            var request = indexedDB.open(DATABASE, DATABASE_VERSION);
            request.onupgradeneeded = function () {
                var files = request.result.objectStoreNames.contains(STORE)
                    ? request.transaction.objectStore(STORE) : request.result.createObjectStore(STORE);
                if (!files.indexNames.contains('timestamp'))
                    files.createIndex('timestamp', 'timestamp', { unique: false });
            };
            request.onsuccess = function () {
                database = request.result;
                // A newer build that reshapes the database is not kept waiting.
                database.onversionchange = function () {
                    database.close();
                    database = null;
                };
                resolve(database);
            };
            request.onerror = function () {
                reject(request.error);
            };
        });
    }

    // Runs work(files, give) in one transaction of the files' store. The
    // promise gets what work gave once the browser has committed the
    // transaction, and fails when it was aborted, for whatever reason (the
    // storage full at the commit, a write refused, a step that threw).
    function inTransaction(mode, work) {
        return openDatabase().then(function (db) {
            return new Promise(function (resolve, reject) {
                var transaction = db.transaction(STORE, mode, { durability: 'strict' });
                var result;
                var step = function (action) {
                    return function (event) {
                        try {
                            action(event && event.target.result);
                        } catch (error) {
                            reject(error);
                            try {
                                transaction.abort();
                            } catch (finished) { }
                        }
                    };
                };
                transaction.oncomplete = function () {
                    resolve(result);
                };
                transaction.onabort = function () {
                    reject(transaction.error || new Error('transaction aborted'));
                };
                step(function () {
                    work(transaction.objectStore(STORE), function (value) {
                        result = value;
                    }, step);
                })();
            });
        });
    }

    // The kept files, by name: gives them to give.
    function readKept(files, give, step) {
        var kept = {};
        files.openCursor(keptFiles()).onsuccess = step(function (cursor) {
            if (!cursor) {
                give(kept);
                return;
            }
            var name = cursor.primaryKey.slice(KEPT_PREFIX.length);
            if (cursor.value && cursor.value.contents && isPlainName(name))
                kept[name] = cursor.value.contents;
            cursor.continue();
        });
    }

    function isPlainName(name) {
        return name !== '' && name !== '.' && name !== '..' && name.indexOf('/') === -1;
    }

    // What another tab saved replaces this tab's copy; a file this tab made
    // that the browser has not kept yet stays.
    function writeLocal(kept) {
        Object.keys(kept).forEach(function (name) {
            FS.writeFile(FOLDER + '/' + name, kept[name]);
        });
    }

    // The folder's files, as the browser keeps each.
    function localFiles() {
        var entries = {};
        FS.readdir(FOLDER).forEach(function (name) {
            var path = FOLDER + '/' + name;
            var stat = FS.stat(path);
            if (FS.isFile(stat.mode))
                entries[KEPT_PREFIX + name] = { timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) };
        });
        return entries;
    }

    function leaseKey(lockPath) {
        return ['lease', lockPath];
    }

    function isOthers(lease) {
        return lease && lease.holder !== tab && lease.until > Date.now();
    }

    function isOwn(lease) {
        return lease && lease.holder === tab;
    }

    Module['preRun'] = Module['preRun'] || [];
    Module['preRun'].push(function () {
        FS.mkdir(FOLDER);
        addRunDependency('mcm-record-folder');
        var settled = false;
        // Where the browser keeps nothing (storage refused, no IndexedDB)
        // the game plays on without a record, as with no shared folder.
        function start(kept) {
            if (settled)
                return;
            settled = true;
            Module['mcmRecordFolderReady'] = !!kept;
            if (kept)
                writeLocal(kept);
            removeRunDependency('mcm-record-folder');
        }
        var waited = setTimeout(function () {
            warn('the record storage did not answer', START_WAIT_MS + ' ms');
            start(null);
        }, START_WAIT_MS);
        Promise.resolve().then(function () {
            return inTransaction('readonly', readKept);
        }).then(function (kept) {
            clearTimeout(waited);
            start(kept);
        }, function (error) {
            clearTimeout(waited);
            warn('record storage unavailable', error);
            start(null);
        });
    });

    // 1 when this tab holds the lock of lockPath and the folder is fresh,
    // 0 when another tab holds it now, -1 when the browser could not tell.
    Module['mcmTakeRecordLock'] = function (lockPath) {
        return inTransaction('readwrite', function (files, give, step) {
            files.get(leaseKey(lockPath)).onsuccess = step(function (lease) {
                if (isOthers(lease)) {
                    give(null);
                    return;
                }
                files.put({ holder: tab, until: Date.now() + LEASE_MS }, leaseKey(lockPath));
                readKept(files, give, step);
            });
        }).then(function (kept) {
            if (!kept)
                return 0;
            held[lockPath] = true;
            writeLocal(kept);
            return 1;
        }, function (error) {
            warn('record not read', error);
            return -1;
        });
    };

    // Writes the folder back and lets go: 1 once the browser kept it, 0 when
    // it did not (storage full or refused, the lease taken over). A tab that
    // does not hold the lock writes nothing: its copy may lack what the
    // holder is saving.
    Module['mcmReleaseRecordLock'] = function (lockPath) {
        if (!held[lockPath])
            return Promise.resolve(1);
        delete held[lockPath];
        var entries = localFiles();
        return inTransaction('readwrite', function (files, give, step) {
            files.get(leaseKey(lockPath)).onsuccess = step(function (lease) {
                if (!isOwn(lease))
                    throw new Error('the lock was taken over');
                // A file this tab removed under the lock is removed for all.
                files.delete(keptFiles());
                Object.keys(entries).forEach(function (key) {
                    files.put(entries[key], key);
                });
                files.delete(leaseKey(lockPath));
            });
        }).then(function () {
            return 1;
        }, function (error) {
            warn('record not kept', error);
            letLeaseGo(lockPath);
            return 0;
        });
    };

    // After a save that failed, the others need not wait for the lease's end.
    function letLeaseGo(lockPath) {
        inTransaction('readwrite', function (files, give, step) {
            files.get(leaseKey(lockPath)).onsuccess = step(function (lease) {
                if (isOwn(lease))
                    files.delete(leaseKey(lockPath));
            });
        }).catch(function (error) {
            warn('lease left to end by itself', error);
        });
    }
})();
