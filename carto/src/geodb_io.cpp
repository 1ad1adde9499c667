// File layer of the geo database: handles over the platform's file API, raising input/output errors.
#include "geodb_io.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <utility>

#include <qyx/platform/Exceptions.h>
#include <qyx/platform/FileApi.h>
#include <qyx/platform/FileSystem.h>
#include <qyx/platform/TextFile.h>

namespace qyx::geodb {

namespace {
// A function-local static, so the single process-wide hook exists on first use, whatever the order
// of static initialisation.
TWriteHook& Hook() {
    static TWriteHook h;
    return h;
}
// Each pread or pwrite asks for at most 1 GiB, and the loops issue more calls for larger counts.
constexpr int64_t MaxChunk = 1 << 30;
} // namespace

void SetWriteHook(TWriteHook H) {
    // An empty hook silences every notification, since Notify calls the hook only when it is set.
    Hook() = std::move(H);
}

namespace {
bool& SyncOn() {
    // On by default. When off, Sync, SyncFile and SyncFolderOf return without touching the disk.
    static bool on = true;
    return on;
}
} // namespace

void SetSyncToDisk(bool On) {
    SyncOn() = On;
}

// The message comes from the code, with the file name in quotes appended when one is given. This
// file raises 100 for failed reads and 101 for failed writes.
void RaiseInOut(int Code, const std::string& FileName) {
    std::string msg = InOutErrorMessage(Code);
    if (!FileName.empty()) msg += ": \"" + FileName + "\"";
    throw EInOutError(msg, Code);
}

namespace {
void Notify(TFileChange Kind, const std::string& File, const std::string* Target, int64_t Offset,
            const void* Data, int64_t Count) {
    // Every caller notifies before making the change, so the hook sees each intended change even
    // when the operation then fails.
    if (Hook()) Hook()(TFileEvent{Kind, File, Target, Offset, Data, Count});
}
} // namespace

// Maps errno to the small codes 2, 3, 4 and 5. Any other errno becomes 1000 plus errno, so an
// errno of 28 gives 1028, which stays apart from those codes.
int OpenErrorCode(int Err) {
    switch (Err) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return 5;
    default: return 1000 + Err;
    }
}

bool TGdbFile::Open(const std::string& FileName, bool ReadOnly) {
    // Releases any file and mapping the object held, so one TGdbFile can be reopened.
    Close();
    FHandle = FileOpen(FileName, ReadOnly ? fmOpenRead : fmOpenReadWrite);
    // The name is kept even on failure, so later error messages name the file.
    FName = FileName;
    return FHandle >= 0;
}

void TGdbFile::OpenOrRaise(const std::string& FileName, bool ReadOnly) {
    // errno is read right after the failed Open, before anything else can change it.
    if (!Open(FileName, ReadOnly)) RaiseInOut(OpenErrorCode(errno), FileName);
}

void TGdbFile::Create(const std::string& FileName) {
    Close();
    Notify(TFileChange::fcCreate, FileName, nullptr, 0, nullptr, 0);
    FHandle = FileCreate(FileName);
    FName = FileName;
    if (FHandle < 0) RaiseInOut(OpenErrorCode(errno), FileName);
}

TGdbFile::~TGdbFile() {
    Close();
}

void TGdbFile::WriteMapped(int64_t Offset, const void* Buffer, int64_t Count) {
    if (Count <= 0) return;
    // The file is mapped lazily, on the first write that lies wholly inside the current file. The
    // mapping covers bytes 0 to Offset+Count and keeps that size.
    if (FMap == nullptr && Offset >= 0 && Offset + Count <= Size()) {
        void* p = ::mmap(nullptr, static_cast<size_t>(Offset + Count), PROT_READ | PROT_WRITE, MAP_SHARED,
                         FHandle, 0);
        if (p != MAP_FAILED) {
            FMap = p;
            FMapSize = Offset + Count;
        }
    }
    // Writes past the mapped bytes, and a failed mapping, fall back to pwrite. For example, a
    // first write of 50 bytes at offset 100 maps 150 bytes. A later write of 20 bytes at 140 then
    // goes through WriteAt.
    if (FMap == nullptr || Offset < 0 || Offset + Count > FMapSize) {
        WriteAt(Offset, Buffer, Count);
        return;
    }
    Notify(TFileChange::fcWrite, FName, nullptr, Offset, Buffer, Count);
    std::memcpy(static_cast<uint8_t*>(FMap) + Offset, Buffer, static_cast<size_t>(Count));
}

void TGdbFile::Close() {
    // The mapping is released before the handle, and the fields are reset, so Close may run again
    // from Open or the destructor.
    if (FMap != nullptr) ::munmap(FMap, static_cast<size_t>(FMapSize));
    FMap = nullptr;
    FMapSize = 0;
    if (FHandle >= 0) FileClose(FHandle);
    FHandle = -1;
}

int64_t TGdbFile::Size() const {
    // Seeking moves the file position, but ReadAt and WriteAt use positioned calls that ignore it.
    const int64_t size = FileSeek(FHandle, 0, soFromEnd);
    if (size < 0) RaiseInOut(100);
    return size;
}

void TGdbFile::ReadAt(int64_t Offset, void* Buffer, int64_t Count) const {
    if (Offset < 0 || Count < 0) RaiseInOut(100);
    auto* p = static_cast<uint8_t*>(Buffer);
    while (Count > 0) {
        const ssize_t n = ::pread(FHandle, p, static_cast<size_t>(std::min(Count, MaxChunk)), Offset);
        // Interrupted calls are retried. A short read continues from where it stopped, and 0 bytes
        // (end of file before Count) raises.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) RaiseInOut(100);
        p += n;
        Count -= n;
        Offset += n;
    }
}

void TGdbFile::WriteAt(int64_t Offset, const void* Buffer, int64_t Count) {
    if (Count <= 0) return;
    // Count 0 returns without a notification. A negative Offset is notified first and then raises
    // 101.
    Notify(TFileChange::fcWrite, FName, nullptr, Offset, Buffer, Count);
    if (Offset < 0) RaiseInOut(101);
    const auto* p = static_cast<const uint8_t*>(Buffer);
    while (Count > 0) {
        const ssize_t n = ::pwrite(FHandle, p, static_cast<size_t>(std::min(Count, MaxChunk)), Offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) RaiseInOut(101);
        p += n;
        Count -= n;
        Offset += n;
    }
}

void TGdbFile::Truncate(int64_t Size) {
    Notify(TFileChange::fcTruncate, FName, nullptr, Size, nullptr, 0);
    if (!FileTruncate(FHandle, Size)) RaiseInOut(101);
}

void TGdbFile::Sync() {
    if (!SyncOn()) return;
    // Bytes copied into the mapping reach the file only through msync, so it runs before
    // fdatasync.
    if (FMap != nullptr && ::msync(FMap, static_cast<size_t>(FMapSize), MS_SYNC) != 0) RaiseInOut(101);
    // EINVAL, from a handle that cannot be synced, is not treated as a failure.
    if (FHandle >= 0 && ::fdatasync(FHandle) != 0 && errno != EINVAL) RaiseInOut(101);
}

bool ReadWholeFile(const std::string& FileName, std::vector<uint8_t>& Bytes) {
    Bytes.clear();
    TGdbFile f;
    // Only a failed open gives false. Read errors raise, and an empty file gives empty Bytes.
    if (!f.Open(FileName, true)) return false;
    const int64_t size = f.Size();
    Bytes.resize(static_cast<size_t>(size));
    f.ReadAt(0, Bytes.data(), size);
    return true;
}

void WriteWholeFile(const std::string& FileName, const void* Data, int64_t Count) {
    TGdbFile f;
    f.Create(FileName);
    // Nothing is synced here; SyncFile does that separately.
    f.WriteAt(0, Data, Count);
}

void SyncFile(const std::string& FileName) {
    if (!SyncOn()) return;
    TGdbFile f;
    if (f.Open(FileName, true)) f.Sync();
}

void SyncFolderOf(const std::string& FileName) {
    if (!SyncOn()) return;
    const std::string sys = ToSysPath(FileName);
    const size_t p = sys.find_last_of('/');
    // For example, "/data/a.gdb" gives "/data", "/a.gdb" gives "/" and "a.gdb" gives ".".
    const std::string dir = p == std::string::npos ? "." : p == 0 ? "/" : sys.substr(0, p);
    const int h = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (h < 0) return;
    // Some file systems cannot sync a folder; the entries are then as durable as they can be made.
    ::fsync(h);
    ::close(h);
}

void RenameFile(const std::string& From, const std::string& To) {
    // The hook is given the target as well as the source. std::rename replaces an existing To on
    // POSIX systems.
    Notify(TFileChange::fcRename, From, &To, 0, nullptr, 0);
    if (std::rename(ToSysPath(From).c_str(), ToSysPath(To).c_str()) != 0)
        RaiseInOut(OpenErrorCode(errno), From);
}

void RemoveFile(const std::string& FileName) {
    const std::string sys = ToSysPath(FileName);
    // A missing file is no error and is not notified. A file that vanishes before unlink (ENOENT)
    // is tolerated too.
    if (::access(sys.c_str(), F_OK) != 0) return;
    Notify(TFileChange::fcRemove, FileName, nullptr, 0, nullptr, 0);
    if (::unlink(sys.c_str()) != 0 && errno != ENOENT) RaiseInOut(OpenErrorCode(errno), FileName);
}

namespace {
// Tries Op (a flock operation without LOCK_NB) until it succeeds or TimeoutMs has passed.
bool FlockWithin(int Handle, int Op, int TimeoutMs) {
    // A negative timeout counts as 0, and the deadline is checked only after a failed try, so
    // there is always at least one try.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(TimeoutMs, 0));
    // Pauses double from 1 ms up to a cap of 50 ms between tries. An EINTR retries at once, but
    // the pause still doubles.
    for (int pause = 1;; pause = std::min(pause * 2, 50)) {
        if (::flock(Handle, Op | LOCK_NB) == 0) return true;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return false;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    }
}
} // namespace

bool TGdbLock::Acquire(const std::string& FileName, bool Exclusive, bool MayCreate, int TimeoutMs) {
    Release();
    const std::string sys = ToSysPath(FileName);
    int h = ::open(sys.c_str(), O_RDWR | O_CLOEXEC);
    // The lock file is created only when it is missing and MayCreate allows it.
    if (h < 0 && errno == ENOENT && MayCreate) {
        Notify(TFileChange::fcCreate, FileName, nullptr, 0, nullptr, 0);
        h = ::open(sys.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    }
    // A reader that cannot open for writing retries read-only, since flock needs no write access.
    if (h < 0 && !Exclusive) {
        h = ::open(sys.c_str(), O_RDONLY | O_CLOEXEC);
        // A reader of a database no one can write (a read-only medium) goes without a lock.
        if (h < 0) return true;
    }
    // A writer that cannot open the file raises, with the translated errno.
    if (h < 0) RaiseInOut(OpenErrorCode(errno), FileName);
    // When the lock is not had in time, the handle is closed, so a false answer leaves nothing
    // held.
    if (!FlockWithin(h, Exclusive ? LOCK_EX : LOCK_SH, TimeoutMs)) {
        ::close(h);
        return false;
    }
    FHandle = h;
    return true;
}

bool TGdbLock::Change(bool Exclusive, int TimeoutMs) {
    // flock converts the held lock in place.
    if (FHandle < 0) return true; // no lock to change (see Acquire)
    if (FlockWithin(FHandle, Exclusive ? LOCK_EX : LOCK_SH, TimeoutMs)) return true;
    // After a failed change the lock is dropped entirely, so the caller holds no lock at all.
    Release();
    return false;
}

void TGdbLock::Release() {
    // Closing the handle drops its flock.
    if (FHandle >= 0) ::close(FHandle);
    FHandle = -1;
}

TGdbLock::~TGdbLock() {
    Release();
}

} // namespace qyx::geodb
