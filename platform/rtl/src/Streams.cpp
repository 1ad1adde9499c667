// The stream base, memory streams and string streams.
#include <qyx/platform/Streams.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace qyx {

namespace {

// The position that Seek(Offset, Origin) asks for, or -1 for an invalid origin or a position before
// the start.
int64_t SeekTarget(int64_t Offset, int Origin, int64_t Position, int64_t Size) {
    // Resolves the origin to a base position; any origin other than the three known ones yields
    // -1.
    int64_t base;
    switch (Origin) {
    case soFromBeginning: base = 0; break;
    case soFromCurrent: base = Position; break;
    case soFromEnd: base = Size; break;
    default: return -1;
    }
    // Only a positive offset can push the sum past INT64_MAX, so the check comes before the
    // addition, and an overflowing request is reported as -1 like a negative target.
    if ((Offset > 0 && base > INT64_MAX - Offset)) return -1;
    const int64_t target = base + Offset;
    return target < 0 ? -1 : target;
}

// Bytes available at Position in a container of Size bytes, at most Count.
int Available(int64_t Position, int64_t Size, int Count) {
    // Clamps the request to what remains. For example, Position 8, Size 10 and Count 5 give 2. A
    // position at or past the end, or a non-positive Count, gives 0.
    if (Count <= 0 || Position >= Size) return 0;
    return static_cast<int>(std::min<int64_t>(Count, Size - Position));
}

} // namespace

// ---- TStream ---------------------------------------------------------------------------------

int64_t TStream::GetSize() {
    // Finds the size by seeking to the end, so a stream only needs Seek; the caller's position is
    // restored before returning.
    const int64_t pos = Seek(0, soFromCurrent);
    const int64_t size = Seek(0, soFromEnd);
    Seek(pos, soFromBeginning);
    return size;
}

// The base stream cannot be resized, so the call is ignored.
void TStream::SetSize(int64_t) {}

void TStream::ReadBuffer(void* Buffer, int Count) {
    if (Count <= 0) return;
    auto* p = static_cast<char*>(Buffer);
    int done = 0;
    // Read may return fewer bytes than asked, so the loop keeps reading. A zero or negative result
    // before Count bytes arrive throws EReadError, and the bytes read so far stay in Buffer.
    while (done < Count) {
        const int n = Read(p + done, Count - done);
        if (n <= 0) throw EReadError("Stream read error");
        done += n;
    }
}

void TStream::WriteBuffer(const void* Buffer, int Count) {
    if (Count <= 0) return;
    const auto* p = static_cast<const char*>(Buffer);
    int done = 0;
    // Partial writes are resumed the same way, and a non-positive result throws EWriteError.
    while (done < Count) {
        const int n = Write(p + done, Count - done);
        if (n <= 0) throw EWriteError("Stream write error");
        done += n;
    }
}

int64_t TStream::CopyFrom(TStream* Source, int64_t Count) {
    // A non-positive Count means the whole source, copied from its start; the actual count is
    // returned.
    if (Count <= 0) {
        Source->SetPosition(0);
        Count = Source->GetSize();
    }
    constexpr int BlockSize = 65536;
    // The block holds the smaller of Count and 64 KiB. Count 150000, for example, is copied as
    // 65536, 65536 and 18928 bytes.
    std::vector<char> block(static_cast<size_t>(std::min<int64_t>(Count, BlockSize)));
    int64_t left = Count;
    while (left > 0) {
        const int n = static_cast<int>(std::min<int64_t>(left, BlockSize));
        Source->ReadBuffer(block.data(), n);
        WriteBuffer(block.data(), n);
        left -= n;
    }
    return Count;
}

// ---- TBufferStream ---------------------------------------------------------------------------

int TBufferStream::Read(void* Buffer, int Count) {
    // Reads are capped by the bytes left; at or past the end nothing is copied and 0 is returned.
    const int n = Available(FPosition, GetSize(), Count);
    if (n > 0) {
        std::memcpy(Buffer, FBuffer.data() + FPosition, static_cast<size_t>(n));
        FPosition += n;
    }
    return n;
}

int TBufferStream::Write(const void* Buffer, int Count) {
    if (Count <= 0) return 0;
    // A position plus Count that would pass INT64_MAX is treated as running out of memory.
    if (FPosition > INT64_MAX - Count) OutOfMemory();
    const int64_t end = FPosition + Count;
    // Writing past the end grows the buffer first. The position is saved and restored around
    // SetSize so the bytes land at the offset they were meant for.
    if (end > GetSize()) {
        const int64_t pos = FPosition;
        SetSize(end);
        FPosition = pos;
    }
    std::memcpy(FBuffer.data() + FPosition, Buffer, static_cast<size_t>(Count));
    FPosition = end;
    return Count;
}

int64_t TBufferStream::Seek(int64_t Offset, int Origin) {
    const int64_t target = SeekTarget(Offset, Origin, FPosition, GetSize());
    if (target < 0) return -1;
    FPosition = target;
    return FPosition;
}

void TBufferStream::SetSize(int64_t NewSize) {
    // Negative sizes are clamped to 0. Sizes beyond max_size and allocation failures from resize
    // are all turned into EOutOfMemory.
    if (NewSize < 0) NewSize = 0;
    try {
        if (static_cast<uint64_t>(NewSize) > FBuffer.max_size()) throw std::bad_alloc();
        FBuffer.resize(static_cast<size_t>(NewSize));
    } catch (const std::bad_alloc&) {
        OutOfMemory();
    } catch (const std::length_error&) {
        OutOfMemory();
    }
    // Shrinking pulls the position back to the new end so it never lies past the buffer.
    if (FPosition > NewSize) FPosition = NewSize;
}

void TBufferStream::OutOfMemory() const {
    throw EOutOfMemory(std::string("Out of memory while expanding ") + FKind + " stream");
}

// ---- TMemoryStream ---------------------------------------------------------------------------

void TMemoryStream::Clear() {
    FBuffer.clear();
    // shrink_to_fit asks the container to release its storage as well as its bytes.
    FBuffer.shrink_to_fit();
    FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream* Stream) {
    // Replaces the content with the whole source read from its start; the position ends at 0.
    Stream->SetPosition(0);
    const int64_t size = Stream->GetSize();
    SetSize(size);
    FPosition = 0;
    int64_t done = 0;
    while (done < size) {
        // ReadBuffer takes an int count, so the bytes are read in pieces of at most 1 << 30.
        const int n = static_cast<int>(std::min<int64_t>(size - done, 1 << 30));
        Stream->ReadBuffer(FBuffer.data() + done, n);
        done += n;
    }
}

void TMemoryStream::LoadFromFile(const std::string& FileName) {
    // The file stream is closed when f leaves scope, also when loading throws.
    TFileStream f(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&f);
}

void TMemoryStream::SaveToStream(TStream* Stream) {
    // Writes the whole buffer from its start, whatever the current position, in the same 1 << 30
    // pieces.
    const int64_t size = GetSize();
    int64_t done = 0;
    while (done < size) {
        const int n = static_cast<int>(std::min<int64_t>(size - done, 1 << 30));
        Stream->WriteBuffer(FBuffer.data() + done, n);
        done += n;
    }
}

void TMemoryStream::SaveToFile(const std::string& FileName) {
    TFileStream f(FileName, fmCreate);
    SaveToStream(&f);
}

// ---- TStringStream ---------------------------------------------------------------------------

std::string TStringStream::ReadString(int Count) {
    // Takes up to Count bytes from the position. The min with GetSize keeps substr's start inside
    // the string when the position lies past the end, where n is 0.
    const int n = Available(FPosition, GetSize(), Count);
    std::string s = FBuffer.substr(static_cast<size_t>(std::min<int64_t>(FPosition, GetSize())),
                                       static_cast<size_t>(n));
    FPosition += n;
    return s;
}

void TStringStream::WriteString(const std::string& S) {
    size_t done = 0;
    while (done < S.size()) {
        // Strings longer than an int can count are passed to WriteBuffer in pieces of at most 1 <<
        // 30 bytes.
        const int n = static_cast<int>(std::min<size_t>(S.size() - done, 1u << 30));
        WriteBuffer(S.data() + done, n);
        done += static_cast<size_t>(n);
    }
}

} // namespace qyx
