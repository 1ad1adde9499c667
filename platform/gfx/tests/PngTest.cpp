// PNG reader and writer: round trips, the colour types libpng writes, transparency, damaged files.
#include "CodecTestSupport.h"

#include <qyx/platform/Exceptions.h>

#include <gtest/gtest.h>


using namespace qyx;
using namespace qyx::gfx;
using namespace qyx::test;

namespace {

// The values the fixture generator writes (make_fixtures.c): sample and alpha by column.
unsigned Sample(int X, int Y, int Ch, int Depth) {
    // Pattern value for column X, row Y and channel Ch, reduced to the range of a Depth-bit
    // sample; at 16 bits the factor 2459 spreads values over the high byte, e.g. X=1, Y=0, Ch=0
    // gives 7 * 2459 = 17213, whose high byte is 67.
    return unsigned((X * 7 + Y * 13 + Ch * 5) * (Depth == 16 ? 2459 : 1)) % (1u << Depth);
}
// Column 0 is fully transparent, column 1 about half, every later column opaque.
unsigned AlphaOf(int X) {
    return X == 0 ? 0 : X == 1 ? 128 : 255;
}
// Composites V with alpha A over white, rounded to nearest: V=0, A=128 gives (0 + 255*127 + 127) /
// 255 = 127, and V=255 at any A stays 255.
unsigned OverWhite(unsigned V, unsigned A) {
    return (V * A + 255 * (255 - A) + 127) / 255;
}
// Packs red in the low byte and blue in bits 16 to 23, the order PixelColor reports, so pure blue
// is 0xFF0000.
uint32_t Rgb(unsigned R, unsigned G, unsigned B) {
    return R | G << 8 | B << 16;
}

} // namespace

TEST(Png, RoundTrips) {
    // Palette depths come back with their indices; 15/16/32-bit images come back as 24-bit colour.
    for (int Bpp : {1, 4, 8, 15, 16, 24, 32}) {
        SCOPED_TRACE(Bpp);
        // Width 11 leaves rows ending inside a byte at 1 and 4 bits per pixel (11 bits use 2
        // bytes), and Pattern clears the spare bits so the comparison below is exact.
        const TRawImage Img = Pattern(11, 5, Bpp);
        const std::vector<uint8_t> F = EncodePNG(Img);
        EXPECT_EQ(DetectImageKind(F.data(), F.size()), TImageKind::PNG);
        const TRawImage Back = DecodePNG(F.data(), F.size());
        ASSERT_EQ(Back.Width, 11);
        ASSERT_EQ(Back.Height, 5);
        // Pixels are compared by colour rather than by bytes because 15, 16 and 32-bit images come
        // back with a different layout.
        EXPECT_EQ(Back.BitsPerPixel, Bpp <= 8 ? Bpp : 24);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 11; ++x)
                ASSERT_EQ(PixelColor(Back, x, y), PixelColor(Img, x, y)) << x << "," << y;
        if (Bpp <= 8) {
            EXPECT_EQ(Back.Palette, Img.Palette);
        }
    }
}

TEST(Png, WritesOnlyTheUsedPaletteAndPadsShortOnes) {
    TRawImage Img = Pattern(4, 1, 8);
    // Replacing Pattern's pixels and its 256-entry palette gives four known indices over a
    // three-entry palette.
    Img.Pixels = {0, 1, 9, 2};
    Img.Palette = {0x0000FF, 0x00FF00, 0xFF0000}; // index 9 has no entry: written black
    const std::vector<uint8_t> F = EncodePNG(Img);
    const TRawImage Back = DecodePNG(F.data(), F.size());
    EXPECT_EQ(PixelColor(Back, 2, 0), 0u);
    // Index 2 maps to the third palette entry, 0xFF0000, which is blue in Rgb order.
    EXPECT_EQ(PixelColor(Back, 3, 0), 0xFF0000u);
}

TEST(Png, ReadsTheColourTypes) {
    struct TCase {
        const char* File;
        int Bpp;
        // The colour PixelColor must report at (x, y) for that fixture.
        std::function<uint32_t(int, int)> Expected;
    } Cases[] = {
        {"grey2.png", 8,
         [](int x, int y) {
             // The 2-bit grey levels 0 to 3 are scaled by 85, so level 3 becomes 255.
             unsigned G = Sample(x, y, 0, 2) * 85;
             return Rgb(G, G, G);
         }},
        {"grey16.png", 8,
         [](int x, int y) {
             // Only the high byte of the 16-bit sample survives in the 8-bit result.
             unsigned G = Sample(x, y, 0, 16) >> 8;
             return Rgb(G, G, G);
         }},
        {"rgb16.png", 24,
         [](int x, int y) {
             return Rgb(Sample(x, y, 0, 16) >> 8, Sample(x, y, 1, 16) >> 8, Sample(x, y, 2, 16) >> 8);
         }},
        {"interlaced.png", 24,
         [](int x, int y) { return Rgb(Sample(x, y, 0, 8), Sample(x, y, 1, 8), Sample(x, y, 2, 8)); }},
        {"greyalpha.png", 24,
         [](int x, int y) {
             // Grey with alpha comes back as 24-bit colour composited over white, so column 0 is
             // white whatever its sample.
             unsigned G = OverWhite(Sample(x, y, 0, 8), AlphaOf(x));
             return Rgb(G, G, G);
         }},
        {"rgba.png", 24,
         [](int x, int y) {
             unsigned A = AlphaOf(x);
             return Rgb(OverWhite(Sample(x, y, 0, 8), A), OverWhite(Sample(x, y, 1, 8), A),
                        OverWhite(Sample(x, y, 2, 8), A));
         }},
        {"palette2trns.png", 8, [](int x, int y) {
             // red fully transparent, green half transparent, blue and white opaque
             const uint32_t Pal[4] = {0xFFFFFF, Rgb(127, 255, 127), 0xFF0000, 0xFFFFFF};
             // The index cycles with x + y; entries are the colours after compositing over white:
             // transparent red gives white, half-transparent green gives 127, 255, 127.
             return Pal[(x + y) % 4];
         }}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.File);
        const std::vector<uint8_t> F = ReadFixture(C.File);
        const TRawImage Img = DecodePNG(F.data(), F.size());
        ASSERT_EQ(Img.Width, 5);
        ASSERT_EQ(Img.Height, 3);
        EXPECT_EQ(Img.BitsPerPixel, C.Bpp);
        if (C.Bpp == 8) {
            // Even the 2-bit and 16-bit grey sources come back with a full 256-entry palette.
            EXPECT_EQ(Img.Palette.size(), 256u);
        }
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(PixelColor(Img, x, y), C.Expected(x, y)) << std::hex << x << "," << y;
    }
}

TEST(Png, DamagedFilesRaise) {
    const std::vector<uint8_t> F = EncodePNG(Pattern(9, 7, 24));
    // Every cut from zero bytes up to one byte short of the end, including one that only removes
    // part of the closing chunk, must raise.
    for (size_t Len = 0; Len < F.size(); ++Len) {
        SCOPED_TRACE(Len);
        EXPECT_THROW(DecodePNG(F.data(), Len), EInvalidGraphic);
    }
    std::vector<uint8_t> BadCrc = F;
    // The chunk type is found by searching the bytes as text; Idat + 10 lands six bytes into that
    // chunk's data.
    const size_t Idat = std::string(F.begin(), F.end()).find("IDAT");
    ASSERT_NE(Idat, std::string::npos);
    BadCrc[Idat + 10] ^= 0x40; // inside the image data
    EXPECT_THROW(DecodePNG(BadCrc.data(), BadCrc.size()), EInvalidGraphic);

    // A header that claims 60000 x 2000 pixels over a few bytes of data fails without taking the memory.
    std::vector<uint8_t> Huge = F;
    // IHDR data starts at byte 16 (8 signature bytes, 4 length, 4 type), with width then height as
    // big-endian 32-bit values.
    Huge[16] = 0, Huge[17] = 0, Huge[18] = 0xEA, Huge[19] = 0x60; // width
    Huge[20] = 0, Huge[21] = 0, Huge[22] = 0x07, Huge[23] = 0xD0; // height
    EXPECT_THROW(DecodePNG(Huge.data(), Huge.size()), EInvalidGraphic);
    EXPECT_THROW(DecodePNG(nullptr, 0), EInvalidGraphic);

    // An ancillary chunk whose header claims 1.8 GB is refused before libpng reserves it.
    std::vector<uint8_t> Claim(F.begin(), F.begin() + 33); // signature and IHDR
    // Big-endian length 0x70000000 (1879048192 bytes) followed by the type sPLT, with no data of
    // its own after it.
    for (int B : {0x70, 0x00, 0x00, 0x00, int('s'), int('P'), int('L'), int('T')})
        Claim.push_back(uint8_t(B));
    Claim.insert(Claim.end(), F.begin() + 33, F.end());
    try {
        DecodePNG(Claim.data(), Claim.size());
        ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic& E) {
        // The exact message shows the refusal came from the chunk length check rather than from a
        // later failure.
        EXPECT_EQ(E.Message(), "PNG image is not valid: truncated chunk");
    }

    TRawImage Empty;
    Empty.Width = 0;
    // A zero-width image cannot be encoded.
    EXPECT_THROW(EncodePNG(Empty), EInvalidGraphic);
}
