// QYX_streams: binary values, lines, searching and counting on byte streams.
#include <qyx/QYX_streams.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include <qyx/platform/CodePage.h>
#include <qyx/platform/Streams.h>

#include "streams/streams_bytes.h"

namespace qyx {

namespace {

// Extended reals travel as the 10 bytes of the x87 format, which is long double on x86-64.
static_assert(std::numeric_limits<long double>::digits == 64 && sizeof(long double) >= 10,
              "the 10-byte stream format needs long double in the x87 extended format");

// Only the first 10 bytes of a long double travel through the stream. sizeof(long double) may be
// larger, so any padding bytes are neither written nor read.
constexpr int kExtendedSize = 10;
constexpr int kWriteBlock = 4096;
// Block size for StreamAsString and ReadStreamUntil. In both, a read that returns fewer bytes than
// this is taken as the end of the stream.
constexpr int kReadBlock = 256;

// Reads up to Count bytes (Read may deliver fewer than asked); returns how many came.
int ReadUpTo(TStream* Stream, uint8_t* Buffer, int Count) {
    int got = 0;
    // A short read alone does not stop the loop. It ends only when Count bytes have come or a read
    // delivers none.
    while (got < Count) {
        const int n = Stream->Read(Buffer + got, Count - got);
        if (n <= 0) break;
        got += n;
    }
    return got;
}

} // namespace

// ---- Writers -------------------------------------------------------------------------------------

void WriteStringStream(TStream* Stream, const std::string& S) {
    // One WriteBuffer per full block, then one with the remainder (a remainder of 0 writes nothing).
    const size_t full = S.size() / kWriteBlock;
    // Example: 9000 bytes give full = 2. Offsets 0..8191 go out in two calls, and the last call
    // writes the remaining 808.
    for (size_t i = 0; i < full; ++i) Stream->WriteBuffer(S.data() + i * kWriteBlock, kWriteBlock);
    Stream->WriteBuffer(S.data() + full * kWriteBlock, static_cast<int>(S.size() % kWriteBlock));
}

void WriteLnStream(TStream* Stream, const std::string& S) {
    WriteStringStream(Stream, S);
    static const uint8_t crlf[2] = {13, 10};
    // Lines always end in CR LF (13, 10), whatever the platform.
    Stream->WriteBuffer(crlf, 2);
}

void WriteLongintToStream(TStream* Stream, int Value) {
    // Bytes go out least significant first, independent of host byte order; -1 becomes FF FF FF
    // FF.
    const uint32_t u = static_cast<uint32_t>(Value);
    const uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                          static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
    Stream->WriteBuffer(b, 4);
}

void WriteExtendedToStream(TStream* Stream, long double Value) {
    uint8_t b[sizeof(long double)];
    std::memcpy(b, &Value, sizeof(long double));
    Stream->WriteBuffer(b, kExtendedSize);
}

// ---- Readers -------------------------------------------------------------------------------------

int ReadLongintFromStream(TStream* Stream, bool& Eof) {
    uint8_t b[4] = {0, 0, 0, 0};
    // Missing high bytes stay 0. If only 01 02 remain, Eof is true and the result is 1 | 2 << 8 =
    // 513.
    Eof = ReadUpTo(Stream, b, 4) < 4;
    return static_cast<int>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                            static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
}

long double ReadExtendedFromStream(TStream* Stream, bool& Eof) {
    // Zeroing keeps the bytes beyond the 10 read, and any that never arrived, at 0 before they are
    // copied into v.
    uint8_t b[sizeof(long double)] = {};
    Eof = ReadUpTo(Stream, b, kExtendedSize) < kExtendedSize;
    long double v;
    std::memcpy(&v, b, sizeof(long double));
    return v;
}

std::string ReadLnStream(TStream* Stream, bool& Eof, int LineEnd) {
    Eof = false;
    std::string line;
    // The block reader may fetch past the line end. Its Release below seeks back to just behind
    // the ending byte, so the next call starts on the following line.
    detail::TStreamBytes in(Stream);
    uint8_t prev = 0;
    uint8_t cur = 0;
    for (;;) {
        prev = cur;
        if (!in.Next(cur)) {
            Eof = true;
            break;
        }
        // Tab and every byte from 32 up, including bytes above 127, are kept. Other control bytes
        // never reach the line.
        if (cur >= 32 || cur == 9) {
            line += static_cast<char>(cur);
            continue;
        }
        // A control byte is dropped; it may end the line.
        bool ends = false;
        switch (LineEnd) {
        // The modes are: 0 LF, 1 CR, 2 either, 3 CR right after LF, 4 LF right after CR. With mode
        // 4, "ab" CR LF drops the CR and ends at the LF, giving "ab". Any other LineEnd value
        // never ends a line, so everything up to the end of the stream is read.
        case 0: ends = cur == 10; break;
        case 1: ends = cur == 13; break;
        case 2: ends = cur == 10 || cur == 13; break;
        case 3: ends = cur == 13 && prev == 10; break;
        case 4: ends = cur == 10 && prev == 13; break;
        default: break;
        }
        if (ends) break;
    }
    in.Release();
    return line;
}

// ---- Searching and counting ----------------------------------------------------------------------

bool FindInStream(TStream* Stream, uint8_t Ch) {
    detail::TStreamBytes in(Stream);
    uint8_t b;
    while (in.Next(b))
        if (b == Ch) {
            // On a hit the stream is left just behind Ch. Without one, every fetched byte was
            // taken, so the stream ends up at its end.
            in.Release();
            return true;
        }
    return false;
}

std::string StreamAsString(TStream* Stream) {
    std::string result;
    char block[kReadBlock];
    for (;;) {
        // Reading starts at the current position, not at 0.
        const int n = Stream->Read(block, kReadBlock);
        if (n > 0) result.append(block, static_cast<size_t>(n));
        if (n < kReadBlock) break;
    }
    return result;
}

std::string ReadStreamUntil(TStream* Stream, const std::string& Delim, int& Status) {
    Status = -1;
    // Matching ignores case through the lower-cased copy, while the returned text keeps the
    // original bytes.
    const std::string delim = LowerCase(Delim);
    const int64_t start = Stream->GetPosition();
    std::string buffer;
    std::string lower;
    char block[kReadBlock];
    size_t found = std::string::npos;
    for (;;) {
        const int n = Stream->Read(block, kReadBlock);
        if (n > 0) {
            // Only the new bytes and the overlap with the old ones can hold a new occurrence.
            const size_t from = lower.size() >= delim.size() ? lower.size() - delim.size() + 1 : 0;
            buffer.append(block, static_cast<size_t>(n));
            lower += LowerCase(std::string_view(block, static_cast<size_t>(n)));
            // An empty delimiter never matches, so everything up to the end comes back with Status
            // -1.
            if (!delim.empty()) found = lower.find(delim, from);
        }
        if (found != std::string::npos || n < kReadBlock) break;
    }
    if (found == std::string::npos) return buffer;
    Status = 0;
    const size_t end = found + delim.size();
    // The stream was read past the delimiter, so it is moved to just behind it and the result is
    // cut there, delimiter included. Without a hit, Status stays -1 and the stream stays where the
    // last read left it.
    Stream->SetPosition(start + static_cast<int64_t>(end));
    buffer.resize(end);
    return buffer;
}

int CountLinesInStream(TStream* Stream) {
    int count = 0;
    char block[4096];
    for (;;) {
        const int n = Stream->Read(block, sizeof block);
        if (n <= 0) break;
        // Only LF bytes count, from the current position. A final line without LF adds nothing,
        // and neither does a lone CR.
        count += static_cast<int>(std::count(block, block + n, '\n'));
    }
    return count;
}

} // namespace qyx
