// Helpers for the image codec tests: fixture files and patterned images.
#pragma once

#include "../src/ImageCodecs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qyx::test {

/// The bytes of a file in the test data folder (an empty vector and a failed expectation when it is
/// missing).
inline std::vector<uint8_t> ReadFixture(const std::string& Name) {
    std::ifstream In(std::string(QYX_TEST_DATA) + "/" + Name, std::ios::binary);
    EXPECT_TRUE(In.good()) << Name;
    return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

/// An image of the given depth whose bytes follow a fixed pattern, with the row padding, the unused
/// bits of each row's last byte and the top bit of 15-bit pixels clear (palette: 2^Bpp distinct
/// colours for Bpp <= 8).
inline gfx::TRawImage Pattern(int W, int H, int Bpp) {
    gfx::TRawImage Img;
    Img.Width = W;
    Img.Height = H;
    Img.BitsPerPixel = Bpp;
    Img.Stride = int(gfx::PaddedRowBytes(W, Bpp));
    Img.Pixels.resize(size_t(Img.Stride) * H);
    for (size_t i = 0; i < Img.Pixels.size(); ++i) Img.Pixels[i] = uint8_t(i * 37 + i / 7);
    const int64_t Used = (int64_t(W) * (Bpp == 15 ? 16 : Bpp) + 7) / 8;
    for (int y = 0; y < H; ++y) {
        uint8_t* Row = Img.Pixels.data() + size_t(y) * Img.Stride;
        std::fill(Row + Used, Row + Img.Stride, 0);
        if (Bpp < 8 && (W * Bpp) % 8) Row[Used - 1] &= uint8_t(0xFF << (8 - (W * Bpp) % 8));
        if (Bpp == 15)
            for (int x = 0; x < W; ++x) Row[2 * x + 1] &= 0x7F;
    }
    if (Bpp <= 8)
        for (uint32_t i = 0; i < (1u << Bpp); ++i) Img.Palette.push_back((i * 0x9E3779B1u) & 0xFFFFFF);
    return Img;
}

} // namespace qyx::test
