// Text files: opening, closing, buffering, and the character and line reads.
#include "TextFileIO.h"

#include "FileApiInternal.h"

#include <qyx/platform/FileSystem.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace qyx {

using namespace detail;

// ---- Buffer handling -------------------------------------------------------------------------

void TextFileIO::Assign(TextFile& F, const std::string& FileName) {
    // Reassigning an open file closes it first without reporting errors. An empty name leaves the
    // file unassigned, so a later open reports 102.
    if (F.FMode != TextFile::tmClosed) Close(F, false);
    F.FName = FileName;
    F.FAssigned = !FileName.empty();
}

void TextFileIO::Open(TextFile& F, TOpenKind Kind) {
    // Reset on a file already open for input only rewinds. The handle is kept and the buffered
    // bytes are dropped, so the next read refills from offset 0.
    if (Kind == okReset && F.FMode == TextFile::tmInput) {
        if (::lseek(F.FHandle, 0, SEEK_SET) < 0) {
            InOutError(100);
            return;
        }
        F.FPos = F.FEnd = 0;
        return;
    }
    // Any other open first closes the current file, reporting a failed flush.
    if (F.FMode != TextFile::tmClosed) Close(F, true);
    if (!F.FAssigned) {
        InOutError(102);
        return;
    }
    // Reset opens read-only and Rewrite creates or truncates for writing. Append writes at the end
    // of an existing file without creating it.
    int flags = O_RDONLY;
    if (Kind == okRewrite)
        flags = O_WRONLY | O_CREAT | O_TRUNC;
    else if (Kind == okAppend)
        flags = O_WRONLY | O_APPEND;
    const std::string sys = ToSysPath(F.FName);
    const int fd = OpenSys(sys, flags);
    if (fd < 0) {
        // The OS error is mapped to a code by OpenErrorCode and reported with the file name; F
        // stays closed.
        InOutError(OpenErrorCode(errno, sys), F.FName);
        return;
    }
    F.FHandle = fd;
    F.FMode = Kind == okReset ? TextFile::tmInput : TextFile::tmOutput;
    // One buffer serves both modes. For input, FPos..FEnd is the unread part; for output, 0..FEnd
    // holds bytes not yet written.
    F.FBuf.resize(BufferSize);
    F.FPos = F.FEnd = 0;
}

void TextFileIO::Close(TextFile& F, bool Report) {
    // Pending output is written before closing. With Report set, a failed write still closes the
    // handle and resets the mode before reporting 101. Without Report the failure is ignored.
    if (F.FMode == TextFile::tmOutput && F.FEnd > 0) {
        if (WriteAll(F.FHandle, F.FBuf.data(), static_cast<int64_t>(F.FEnd)) < 0 && Report) {
            F.FEnd = 0;
            ::close(F.FHandle);
            F.FHandle = -1;
            F.FMode = TextFile::tmClosed;
            InOutError(101);
            return;
        }
    }
    if (F.FHandle >= 0) ::close(F.FHandle);
    F.FHandle = -1;
    F.FMode = TextFile::tmClosed;
    F.FPos = F.FEnd = 0;
    // The buffer memory is released along with its contents.
    F.FBuf.clear();
    F.FBuf.shrink_to_fit();
}

bool TextFileIO::CheckInput(TextFile& F) {
    if (F.FMode == TextFile::tmInput) return true;
    // A closed file reports 103, and a file open for output reports 104.
    InOutError(F.FMode == TextFile::tmClosed ? 103 : 104);
    return false;
}

bool TextFileIO::CheckOutput(TextFile& F) {
    if (F.FMode == TextFile::tmOutput) return true;
    InOutError(F.FMode == TextFile::tmClosed ? 103 : 105);
    return false;
}

bool TextFileIO::Refill(TextFile& F) {
    // The buffer is emptied before reading, so after an error or at the end it holds nothing and
    // Peek keeps returning -1.
    F.FPos = F.FEnd = 0;
    ssize_t n;
    // A read interrupted by a signal is retried.
    do {
        n = ::read(F.FHandle, F.FBuf.data(), F.FBuf.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        InOutError(100);
        return false;
    }
    F.FEnd = static_cast<size_t>(n);
    return n > 0;
}

void TextFileIO::ReadToLineEnd(TextFile& F, std::string* S, int64_t MaxLen) {
    for (;;) {
        // Each pass scans the unread part of the buffer, refilling it when empty. Reaching the end
        // of the file stops with what was gathered.
        if (F.FPos == F.FEnd && !Refill(F)) return;
        const char* begin = F.FBuf.data() + F.FPos;
        size_t len = F.FEnd - F.FPos;
        // With a limit, only MaxLen bytes of this pass are scanned.
        if (MaxLen >= 0) len = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(len), MaxLen));
        const char* end = std::find_if(begin, begin + len, [](char c) { return c == '\r' || c == '\n'; });
        const size_t taken = static_cast<size_t>(end - begin);
        if (S) S->append(begin, taken);
        F.FPos += taken;
        if (MaxLen >= 0) MaxLen -= static_cast<int64_t>(taken);
        // taken < len means a CR or LF was found, and it stays unread. Otherwise the limit is used
        // up or the line continues past the buffer. For example, MaxLen 5 over "abcdefg\n" stops
        // after "abcde" with MaxLen 0.
        if (taken < len || MaxLen == 0) return;
    }
}

void TextFileIO::SkipLineEnd(TextFile& F) {
    const int c = Peek(F);
    // A CR LF pair counts as one line end. The LF is only looked for after a CR, which may need a
    // refill.
    if (c == '\n') {
        Skip(F);
    } else if (c == '\r') {
        Skip(F);
        if (Peek(F) == '\n') Skip(F);
    }
}

void TextFileIO::Put(TextFile& F, const char* Data, size_t Count) {
    // When the bytes do not fit behind the pending ones, the buffer is written out first. For
    // example, FEnd 65000 plus Count 1000 flushes and then copies to offset 0.
    if (F.FEnd + Count > F.FBuf.size()) {
        FlushBuffer(F);
        // Data as large as the buffer or larger is written directly, bypassing it.
        if (Count >= F.FBuf.size()) {
            if (WriteAll(F.FHandle, Data, static_cast<int64_t>(Count)) < 0) InOutError(101);
            return;
        }
    }
    std::memcpy(F.FBuf.data() + F.FEnd, Data, Count);
    F.FEnd += Count;
}

void TextFileIO::FlushBuffer(TextFile& F) {
    const size_t n = F.FEnd;
    // FEnd is cleared before the write, so on failure the pending bytes are dropped and 101 is
    // reported.
    F.FEnd = 0;
    if (n > 0 && WriteAll(F.FHandle, F.FBuf.data(), static_cast<int64_t>(n)) < 0) InOutError(101);
}

// ---- Opening and closing ---------------------------------------------------------------------

TextFile::~TextFile() {
    // The destructor closes without reporting, so it never raises an InOutError.
    if (FMode != tmClosed) TextFileIO::Close(*this, false);
}

void AssignFile(TextFile& F, const std::string& FileName) {
    TextFileIO::Assign(F, FileName);
}

void Reset(TextFile& F) {
    TextFileIO::Open(F, TextFileIO::okReset);
}

void Rewrite(TextFile& F) {
    TextFileIO::Open(F, TextFileIO::okRewrite);
}

void Append(TextFile& F) {
    TextFileIO::Open(F, TextFileIO::okAppend);
}

void CloseFile(TextFile& F) {
    // Closing a file that is not open reports 103.
    if (!F.IsOpen()) {
        InOutError(103);
        return;
    }
    TextFileIO::Close(F, true);
}

void Flush(TextFile& F) {
    if (TextFileIO::CheckOutput(F)) TextFileIO::FlushBuffer(F);
}

bool TryReset(TextFile& F, int* ErrorCode) {
    // Runs Reset with checks off and hands back the code it raised, so a failure yields false
    // instead of an exception.
    return CaptureInOut([&] { Reset(F); }, ErrorCode);
}

bool TryAppend(TextFile& F, int* ErrorCode) {
    return CaptureInOut([&] { Append(F); }, ErrorCode);
}

bool TryRewrite(TextFile& F, int* ErrorCode) {
    return CaptureInOut([&] { Rewrite(F); }, ErrorCode);
}

// ---- Reading ---------------------------------------------------------------------------------

int64_t TextFileIO::Position(const TextFile& F) {
    if (F.FMode == TextFile::tmClosed) return -1;
    const off_t at = ::lseek(F.FHandle, 0, SEEK_CUR);
    // For example, with lseek at 65536, FEnd 65536 and FPos 100, an input file is at 100.
    if (at < 0) return -1;
    // Input: the bytes read ahead into the buffer are not consumed yet; output: the buffered bytes
    // are not written yet.
    return F.FMode == TextFile::tmInput ? static_cast<int64_t>(at) - static_cast<int64_t>(F.FEnd - F.FPos)
                                        : static_cast<int64_t>(at) + static_cast<int64_t>(F.FEnd);
}

int64_t TextFilePos(const TextFile& F) {
    return TextFileIO::Position(F);
}

bool Eof(TextFile& F) {
    // An output file always reads as at end. A closed file reports 103 and also answers true.
    if (TextFileIO::IsOutput(F)) return true;
    if (!TextFileIO::CheckInput(F)) return true;
    return TextFileIO::Peek(F) < 0;
}

bool Eoln(TextFile& F) {
    if (!TextFileIO::CheckInput(F)) return true;
    const int c = TextFileIO::Peek(F);
    // The end of the file also counts as end of line.
    return c < 0 || c == '\r' || c == '\n';
}

bool SeekEof(TextFile& F) {
    if (!TextFileIO::CheckInput(F)) return true;
    int c;
    while ((c = TextFileIO::Peek(F)) == ' ' || c == '\t' || c == '\r' || c == '\n') TextFileIO::Skip(F);
    return c < 0;
}

bool SeekEoln(TextFile& F) {
    if (!TextFileIO::CheckInput(F)) return true;
    int c;
    while ((c = TextFileIO::Peek(F)) == ' ' || c == '\t') TextFileIO::Skip(F);
    return c < 0 || c == '\r' || c == '\n';
}

void Readln(TextFile& F, std::string& S) {
    S.clear();
    if (!TextFileIO::CheckInput(F)) return;
    // Reads the rest of the line without a limit, then consumes its end so the next read starts on
    // the following line.
    TextFileIO::ReadToLineEnd(F, &S, -1);
    TextFileIO::SkipLineEnd(F);
}

void Readln(TextFile& F) {
    if (!TextFileIO::CheckInput(F)) return;
    TextFileIO::ReadToLineEnd(F, nullptr, -1);
    TextFileIO::SkipLineEnd(F);
}

void Read(TextFile& F, char& C) {
    if (!TextFileIO::CheckInput(F)) return;
    const int c = TextFileIO::Peek(F);
    // At the end of the file, C is set to 26 and 100 is reported.
    if (c < 0) {
        C = 26;
        InOutError(100);
        return;
    }
    TextFileIO::Skip(F);
    C = static_cast<char>(c);
}

void Read(TextFile& F, std::string& S) {
    S.clear();
    // The line end is left unread, so calling this again at a line end yields an empty string
    // until Readln moves on.
    if (TextFileIO::CheckInput(F)) TextFileIO::ReadToLineEnd(F, &S, -1);
}

void Read(TextFile& F, std::string& S, int MaxLen) {
    S.clear();
    // A non-positive MaxLen returns an empty string without checking the file.
    if (MaxLen > 0 && TextFileIO::CheckInput(F)) TextFileIO::ReadToLineEnd(F, &S, MaxLen);
}

} // namespace qyx
