// File-name and password routines of QYX_filesys.
#include <qyx/QYX_filesys.h>

#include <qyx/platform/Random.h>

#include <algorithm>

namespace qyx {

// The extension starts at the first dot after the last separator, so every extension goes:
// "dir.v2/a.tar.gz" gives "dir.v2/a", and a name without a dot comes back whole.
std::string StripExtension(const std::string& FileName) {
    // "/" separates directories on this platform as "\" does on others.
    const size_t dirEnd = FileName.find_last_of("\\/:");
    const size_t nameStart = dirEnd == std::string::npos ? 0 : dirEnd + 1;
    const size_t dot = FileName.find('.', nameStart);
    return dot == std::string::npos ? FileName : FileName.substr(0, dot);
}

std::string InventPassword(int Len) {
    static constexpr char Vowels[] = "aeiouy";
    static constexpr char Consonants[] = "bcdfghjklmnpqrstvwxz";
    // Lengths are held to 4..14. For Len 7 (odd), one vowel leads, then three consonant-vowel
    // pairs follow, and the two digits go in after the sixth letter, 9 characters in all. Len 2 is
    // raised to 4, and then the digits land at the end.
    const int len = std::clamp(Len, 4, 14);
    std::string word;
    if (len % 2 == 1) word += Vowels[Random(6)];
    for (int k = 0; k < len / 2; ++k) {
        word += Consonants[Random(20)];
        word += Vowels[Random(6)];
    }
    const int number = Random(100);
    // The number is written as two digits, tens then units: 7 becomes "07".
    const std::string digits{static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
    word.insert(std::min<size_t>(6, word.size()), digits);
    return word;
}

} // namespace qyx
