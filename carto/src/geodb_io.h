// The file layer of the geo database: whole-file reads and positioned reads and writes (pread and
// pwrite on the platform's handles, which are file descriptors). Failures raise EInOutError with the run-time
// codes (2 file not found, 5 access denied, 100 read error, 101 write error, 1000 + errno otherwise).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The write hook and the sync switch carry the export macro: the crash and recovery tests drive them
// from outside the library. The rest stays inside it.
#include <qyx/platform/Export.h>

namespace qyx::geodb {

/// The kinds of file changes the file layer makes.
enum class TFileChange : uint8_t { fcWrite, fcCreate, fcTruncate, fcRename, fcRemove };

/// One file change, reported to the hook before it is made: a write (Count > 0 bytes of Data at
/// Offset), the creation or emptying of File, its truncation to Offset, its renaming to Target, or its
/// removal.
struct TFileEvent {
    TFileChange Kind;
    const std::string& File;
    const std::string* Target;
    int64_t Offset;
    const void* Data;
    int64_t Count;
};

/// Called before every change of a file. Tests use it to copy the files between changes, to make a
/// change fail by throwing, or to end the process at a chosen change (with the change half made).
using TWriteHook = std::function<void(const TFileEvent& Event)>;
QYX_CARTO_API void SetWriteHook(TWriteHook Hook);
/// Whether flushing reaches the disk (default true). Tests of killed processes switch it off: a killed
/// process keeps what it wrote either way, and each flush costs milliseconds.
QYX_CARTO_API void SetSyncToDisk(bool On);

/// An open file; closed when the object goes.
class TGdbFile {
public:
    /// Opens an existing file (ReadOnly or for reading and writing); false when it cannot be opened.
    bool Open(const std::string& FileName, bool ReadOnly);
    /// Opens an existing file or raises EInOutError.
    void OpenOrRaise(const std::string& FileName, bool ReadOnly);
    /// Creates (or empties) a file; raises EInOutError on failure.
    void Create(const std::string& FileName);
    ~TGdbFile();
    TGdbFile() = default;
    TGdbFile(const TGdbFile&) = delete;
    TGdbFile& operator=(const TGdbFile&) = delete;

    bool IsOpen() const { return FHandle >= 0; }
    int64_t Size() const;
    /// Reads exactly Count bytes at Offset or raises EInOutError 100.
    void ReadAt(int64_t Offset, void* Buffer, int64_t Count) const;
    /// Writes Count bytes at Offset or raises EInOutError 101.
    void WriteAt(int64_t Offset, const void* Buffer, int64_t Count);
    /// Writes Count bytes at Offset through a shared memory mapping of the file's first Count + Offset
    /// bytes (made on first use, which must lie within the file): no system call, and the bytes are in
    /// the file as far as other readers and a crash of this process are concerned. Falls back to WriteAt.
    void WriteMapped(int64_t Offset, const void* Buffer, int64_t Count);
    /// Cuts the file to Size bytes.
    void Truncate(int64_t Size);
    /// Makes the file's content durable (mapped bytes included).
    void Sync();
    void Close();
    const std::string& Name() const { return FName; }

private:
    int FHandle = -1;
    std::string FName;
    void* FMap = nullptr;
    int64_t FMapSize = 0;
};

/// Raises EInOutError with Code and its run-time message, followed by the file name when one is given.
[[noreturn]] void RaiseInOut(int Code, const std::string& FileName = std::string());
/// The run-time code of a failed open for errno Err.
int OpenErrorCode(int Err);

/// Reads the whole file; false when it cannot be opened.
bool ReadWholeFile(const std::string& FileName, std::vector<uint8_t>& Bytes);
/// Creates (or empties) the file and writes Count bytes to it.
void WriteWholeFile(const std::string& FileName, const void* Data, int64_t Count);

/// Makes an existing file's content durable; nothing when it does not exist.
void SyncFile(const std::string& FileName);
/// Makes the entries of the folder holding FileName (creations, renamings, removals) durable.
void SyncFolderOf(const std::string& FileName);
/// Renames From over To in one step or raises EInOutError.
void RenameFile(const std::string& From, const std::string& To);
/// Removes the file if it exists.
void RemoveFile(const std::string& FileName);

/// An advisory lock on a lock file (flock): shared for readers, exclusive for writers. Released when
/// the object goes or the process ends.
class TGdbLock {
public:
    /// Opens (or, with MayCreate, creates) the lock file and takes the lock, polling until TimeoutMs
    /// has passed (0: one attempt). False when another process holds a conflicting lock; raises
    /// EInOutError when the file cannot be opened or created, except for a shared lock, which is then
    /// done without (a database on a read-only medium).
    bool Acquire(const std::string& FileName, bool Exclusive, bool MayCreate, int TimeoutMs);
    /// Changes the held lock to exclusive or shared within the time-out. The change is not atomic:
    /// when it is refused the lock is released and the result is false.
    bool Change(bool Exclusive, int TimeoutMs);
    void Release();
    bool Held() const { return FHandle >= 0; }
    ~TGdbLock();
    TGdbLock() = default;
    TGdbLock(const TGdbLock&) = delete;
    TGdbLock& operator=(const TGdbLock&) = delete;

private:
    int FHandle = -1;
};

} // namespace qyx::geodb
