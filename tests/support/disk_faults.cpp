/*
 * Wraps SQLite's default VFS in a new default VFS that passes every file call on to the real one,
 * so tests can make writes fail or databases open read-only. install copies the real VFS, enlarges
 * szOsFile so each handle holds a File header followed by the real handle, and replaces only
 * xOpen. xOpen points File::real just past the header, may rewrite the open flags, and hands
 * SQLite this file's method table only when the real open set one. The two atomic flags are the
 * only shared state: FullDisk and WriteProtected set them while they live, and xWrite and xOpen
 * read them on every call.
 */
#include "support/disk_faults.h"

#include <sqlcipher/sqlite3.h>

#include <atomic>
#include <cstring>

namespace disk_faults {

namespace {

// Atomic so that a read from whatever thread SQLite calls in on is defined.
std::atomic<bool> g_full { false };
std::atomic<bool> g_writeProtected { false };
// The VFS that was the default when install first ran; while it is null nothing is installed, and
// install uses that as its guard.
sqlite3_vfs *g_real = nullptr;
// Static storage because SQLite keeps the registered pointer for as long as the process runs.
sqlite3_vfs g_vfs;

// Our file handle comes first; the real one lives right behind it in the same allocation.
struct File
{
    sqlite3_file base;
    // Points into the same allocation, right after base; xOpen sets it before anything else.
    sqlite3_file *real;
};

sqlite3_file *real(sqlite3_file *f)
{
    // The cast holds because base is the first member and SQLite hands back the block it allocated
    // at g_vfs.szOsFile bytes.
    return reinterpret_cast<File *>(f)->real;
}

int xClose(sqlite3_file *f)
{
    return real(f)->pMethods->xClose(real(f));
}
int xRead(sqlite3_file *f, void *buf, int n, sqlite3_int64 at)
{
    return real(f)->pMethods->xRead(real(f), buf, n, at);
}
int xWrite(sqlite3_file *f, const void *buf, int n, sqlite3_int64 at)
{
    // Only writes fail; reads, truncation and syncs still reach the real file.
    if (g_full)
        return SQLITE_FULL;
    return real(f)->pMethods->xWrite(real(f), buf, n, at);
}
int xTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file *f, int flags)
{
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return real(f)->pMethods->xFileSize(real(f), size);
}
int xLock(sqlite3_file *f, int level)
{
    return real(f)->pMethods->xLock(real(f), level);
}
int xUnlock(sqlite3_file *f, int level)
{
    return real(f)->pMethods->xUnlock(real(f), level);
}
int xCheckReservedLock(sqlite3_file *f, int *out)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file *f, int op, void *arg)
{
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file *f)
{
    return real(f)->pMethods->xSectorSize(real(f));
}
int xDeviceCharacteristics(sqlite3_file *f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int xShmMap(sqlite3_file *f, int region, int size, int extend, void volatile **out)
{
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int xShmLock(sqlite3_file *f, int offset, int n, int flags)
{
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file *f)
{
    real(f)->pMethods->xShmBarrier(real(f));
}
int xShmUnmap(sqlite3_file *f, int deleteFlag)
{
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
int xFetch(sqlite3_file *f, sqlite3_int64 at, int n, void **out)
{
    return real(f)->pMethods->xFetch(real(f), at, n, out);
}
int xUnfetch(sqlite3_file *f, sqlite3_int64 at, void *p)
{
    return real(f)->pMethods->xUnfetch(real(f), at, p);
}

const sqlite3_io_methods g_methods = { 3, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock,
    xUnlock, xCheckReservedLock, xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap,
    xShmLock, xShmBarrier, xShmUnmap, xFetch, xUnfetch };

int xOpen(sqlite3_vfs *, const char *name, sqlite3_file *f, int flags, int *outFlags)
{
    auto *file = reinterpret_cast<File *>(f);
    // file + 1 is the first byte after the header, which the szOsFile set in install reserves for
    // the real handle.
    file->real = reinterpret_cast<sqlite3_file *>(file + 1);
    // SQLite calls xClose on a handle whose pMethods is non-null even when the open failed, so it
    // stays null until the real open is known to have set its own.
    file->base.pMethods = nullptr;
    // Only the main database file is affected, and journals open as asked; for example
    // MAIN_DB|READWRITE|CREATE becomes MAIN_DB|READONLY.
    if (g_writeProtected && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE)) {
        flags &= ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        flags |= SQLITE_OPEN_READONLY;
    }
    const int rc = g_real->xOpen(g_real, name, file->real, flags, outFlags);
    if (file->real->pMethods)
        file->base.pMethods = &g_methods;
    return rc;
}

} // namespace

void install()
{
    if (g_real)
        return;
    // A null name gives the current default VFS.
    g_real = sqlite3_vfs_find(nullptr);
    std::memcpy(&g_vfs, g_real, sizeof g_vfs);
    // The copy carried the real VFS's list link; registering fills pNext in again.
    g_vfs.pNext = nullptr;
    g_vfs.zName = "kolva-test-disk";
    // For example, with a real szOsFile of 120 and a 16-byte File, each handle takes 136 bytes.
    g_vfs.szOsFile = int(sizeof(File)) + g_real->szOsFile;
    g_vfs.xOpen = xOpen;
    // The 1 makes it the default, so every later open that names no VFS goes through xOpen here.
    sqlite3_vfs_register(&g_vfs, 1);
}

FullDisk::FullDisk()
{
    install();
    // install comes first so the flag takes effect even when the test entry did not install.
    g_full = true;
}

FullDisk::~FullDisk()
{
    g_full = false;
}

WriteProtected::WriteProtected()
{
    install();
    g_writeProtected = true;
}

WriteProtected::~WriteProtected()
{
    g_writeProtected = false;
}

} // namespace disk_faults
