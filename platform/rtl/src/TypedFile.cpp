// Typed and untyped files of fixed-size records.
#include <qyx/platform/FileApi.h>
#include <qyx/platform/TypedFile.h>

#include "FileApiInternal.h"

#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qyx {

using namespace detail;

// The low two bits choose the access of Reset: 0 read-only, 1 write-only, anything else
// read-write.
int FileMode = 2;

class TypedFileIO {
public:
    static void Assign(TypedFile& F, const std::string& FileName) {
        // Assigning closes any open handle first.
        Close(F);
        F.FName = FileName;
        F.FAssigned = !FileName.empty();
    }

    static void Open(TypedFile& F, bool Create, int RecSize) {
        Close(F);
        if (!F.FAssigned) {
            InOutError(102);
            return;
        }
        // Typed files keep their record size, since their Reset and Rewrite pass 0. Untyped files
        // get the size given.
        if (RecSize > 0) F.FRecSize = RecSize;
        // Rewrite always creates or truncates and opens read-write, ignoring FileMode.
        int flags = O_RDWR | O_CREAT | O_TRUNC;
        if (!Create) {
            // Reset opens without O_CREAT, so a missing file fails.
            switch (FileMode & 3) {
            case 0: flags = O_RDONLY; break;
            case 1: flags = O_WRONLY; break;
            default: flags = O_RDWR; break;
            }
        }
        const std::string sys = ToSysPath(F.FName);
        const int fd = OpenSys(sys, flags);
        if (fd < 0) {
            InOutError(OpenErrorCode(errno, sys), F.FName);
            return;
        }
        F.FHandle = fd;
        // The access actually opened decides which of the read and write checks pass.
        const int access = flags & O_ACCMODE;
        F.FCanRead = access != O_WRONLY;
        F.FCanWrite = access != O_RDONLY;
    }

    static void Close(TypedFile& F) {
        // On a file that is not open, this only clears the flags.
        if (F.FHandle >= 0) ::close(F.FHandle);
        F.FHandle = -1;
        F.FCanRead = F.FCanWrite = false;
    }

    static bool CheckRead(TypedFile& F) {
        // Reports 103 when not open and 104 when opened write-only.
        if (F.FHandle < 0)
            InOutError(103);
        else if (!F.FCanRead)
            InOutError(104);
        else
            return true;
        return false;
    }

    static bool CheckWrite(TypedFile& F) {
        if (F.FHandle < 0)
            InOutError(103);
        else if (!F.FCanWrite)
            InOutError(105);
        else
            return true;
        return false;
    }

    static bool CheckOpen(TypedFile& F) {
        if (F.FHandle >= 0) return true;
        InOutError(103);
        return false;
    }

    static int64_t BytePos(TypedFile& F) { return ::lseek(F.FHandle, 0, SEEK_CUR); }

    // Reads up to Count records; the position ends after the last whole record read. Returns the
    // number of whole records, or -1 after a reported read error.
    static int64_t ReadRecords(TypedFile& F, void* Buf, int64_t Count) {
        // ReadAll's count is in bytes. A failure is reported as 100 and gives -1.
        const int64_t n = ReadAll(F.FHandle, Buf, Count * F.FRecSize);
        if (n < 0) {
            InOutError(100);
            return -1;
        }
        const int64_t part = n % F.FRecSize;
        // A trailing partial record is given back by seeking over it. For example, RecSize 8,
        // three records asked and 20 bytes read: back 4, return 2.
        if (part > 0) ::lseek(F.FHandle, -part, SEEK_CUR);
        return n / F.FRecSize;
    }

    // Writes up to Count records; returns the number of whole records written.
    static int64_t WriteRecords(TypedFile& F, const void* Buf, int64_t Count) {
        const auto* p = static_cast<const char*>(Buf);
        const int64_t total = Count * F.FRecSize;
        int64_t done = 0;
        // Partial writes resume and EINTR is retried; any other failure or a zero-byte write stops
        // the loop.
        while (done < total) {
            const ssize_t n = ::write(F.FHandle, p + done, static_cast<size_t>(total - done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += n;
        }
        // Only whole records are counted. For example, 20 of 24 bytes with RecSize 8 gives 2, and
        // the partial bytes stay in the file.
        return done / F.FRecSize;
    }

    static int RecSize(const TypedFile& F) { return F.FRecSize; }
    static int Handle(const TypedFile& F) { return F.FHandle; }
};

TypedFile::~TypedFile() {
    TypedFileIO::Close(*this);
}

void AssignFile(TypedFile& F, const std::string& FileName) {
    TypedFileIO::Assign(F, FileName);
}

void Reset(TypedFile& F) {
    TypedFileIO::Open(F, false, 0);
}

void Reset(UntypedFile& F, int RecSize) {
    // An untyped file defaults to records of one byte.
    TypedFileIO::Open(F, false, RecSize > 0 ? RecSize : 1);
}

void Rewrite(TypedFile& F) {
    TypedFileIO::Open(F, true, 0);
}

void Rewrite(UntypedFile& F, int RecSize) {
    TypedFileIO::Open(F, true, RecSize > 0 ? RecSize : 1);
}

bool TryReset(TypedFile& F, int* ErrorCode) {
    return CaptureInOut([&] { Reset(F); }, ErrorCode);
}

void CloseFile(TypedFile& F) {
    // Closing an unopened file reports 103.
    if (TypedFileIO::CheckOpen(F)) TypedFileIO::Close(F);
}

int64_t FileSize(TypedFile& F) {
    if (!TypedFileIO::CheckOpen(F)) return 0;
    struct stat st;
    if (::fstat(TypedFileIO::Handle(F), &st) != 0) {
        InOutError(100);
        return 0;
    }
    // Gives the size in whole records; a trailing partial record is not counted.
    return static_cast<int64_t>(st.st_size) / TypedFileIO::RecSize(F);
}

int64_t FilePos(TypedFile& F) {
    if (!TypedFileIO::CheckOpen(F)) return 0;
    // The byte position is divided by the record size, rounding down.
    return TypedFileIO::BytePos(F) / TypedFileIO::RecSize(F);
}

void Seek(TypedFile& F, int64_t N) {
    if (!TypedFileIO::CheckOpen(F)) return;
    // The upper bound keeps N * RecSize from overflowing. A negative or too-large N reports 25.
    if (N < 0 || N > INT64_MAX / TypedFileIO::RecSize(F)) {
        InOutError(25);
        return;
    }
    if (::lseek(TypedFileIO::Handle(F), static_cast<off_t>(N * TypedFileIO::RecSize(F)), SEEK_SET) < 0)
        InOutError(25);
}

bool Eof(TypedFile& F) {
    if (!TypedFileIO::CheckOpen(F)) return true;
    // True when the position is at or past the last whole record.
    return FilePos(F) >= FileSize(F);
}

void Truncate(TypedFile& F) {
    if (!TypedFileIO::CheckWrite(F)) return;
    // Cuts the file at the current byte position, which needs write access.
    if (!FileTruncate(TypedFileIO::Handle(F), TypedFileIO::BytePos(F))) InOutError(101);
}

void ReadRecord(TypedFile& F, void* Rec) {
    if (!TypedFileIO::CheckRead(F)) return;
    // Zero whole records means the end of the file, reported as 100. A result of -1 has already
    // been reported.
    if (TypedFileIO::ReadRecords(F, Rec, 1) == 0) InOutError(100);
}

void WriteRecord(TypedFile& F, const void* Rec) {
    if (!TypedFileIO::CheckWrite(F)) return;
    if (TypedFileIO::WriteRecords(F, Rec, 1) != 1) InOutError(101);
}

void BlockRead(TypedFile& F, void* Buf, int Count) {
    if (Count <= 0 || !TypedFileIO::CheckRead(F)) return;
    const int64_t n = TypedFileIO::ReadRecords(F, Buf, Count);
    // Fewer records than asked is an error here; the overload with Result only reports the count.
    if (n >= 0 && n < Count) InOutError(100);
}

void BlockRead(TypedFile& F, void* Buf, int Count, int& Result) {
    Result = 0;
    if (Count <= 0 || !TypedFileIO::CheckRead(F)) return;
    const int64_t n = TypedFileIO::ReadRecords(F, Buf, Count);
    // A reported read error leaves Result at 0.
    Result = n < 0 ? 0 : static_cast<int>(n);
}

void BlockWrite(TypedFile& F, const void* Buf, int Count) {
    if (Count <= 0 || !TypedFileIO::CheckWrite(F)) return;
    // A short write reports 101.
    if (TypedFileIO::WriteRecords(F, Buf, Count) < Count) InOutError(101);
}

void BlockWrite(TypedFile& F, const void* Buf, int Count, int& Result) {
    Result = 0;
    if (Count <= 0 || !TypedFileIO::CheckWrite(F)) return;
    // Result is the number of whole records written; a short write is not reported.
    Result = static_cast<int>(TypedFileIO::WriteRecords(F, Buf, Count));
}

} // namespace qyx
