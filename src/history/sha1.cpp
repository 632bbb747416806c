/*
 * Computes the SHA-1 digest of a byte string in one call, keeping no state between calls. A padded
 * copy of the input is cut into 64-byte blocks, each is mixed into five running 32-bit words, and
 * those words become the 20 result bytes, highest byte first.
 */
#include "history/sha1.h"

#include <string>

namespace history {

namespace {

std::uint32_t Rotl(std::uint32_t x, int n) {
    // n must stay within 1 to 31, since a shift by 32 is undefined.
    return (x << n) | (x >> (32 - n));
}

}  // namespace

std::array<std::uint8_t, 20> Sha1(std::string_view data) {
    std::uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::string message(data);
    const std::uint64_t bits = std::uint64_t(data.size()) * 8;
    // Padding is always added: 3 bytes grow to 64 in all, but 56 bytes grow to 128, as the marker
    // leaves no room for the length.
    message += char(0x80);
    while (message.size() % 64 != 56) message += char(0);
    for (int i = 7; i >= 0; --i) message += char((bits >> (8 * i)) & 0xff);
    for (std::size_t block = 0; block < message.size(); block += 64) {
        std::uint32_t w[80];
        for (int i = 0; i < 16; ++i) {
            w[i] = 0;
            for (int b = 0; b < 4; ++b)
                w[i] = (w[i] << 8) | std::uint8_t(message[block + std::size_t(4 * i + b)]);
        }
        for (int i = 16; i < 80; ++i) w[i] = Rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        for (int i = 0; i < 80; ++i) {
            std::uint32_t f, k;
            if (i < 20)
                f = (b & c) | (~b & d), k = 0x5A827999;
            else if (i < 40)
                f = b ^ c ^ d, k = 0x6ED9EBA1;
            else if (i < 60)
                f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDC;
            else
                f = b ^ c ^ d, k = 0xCA62C1D6;
            const std::uint32_t t = Rotl(a, 5) + f + e + k + w[i];
            // Order matters: each word takes its neighbour's old value before that is overwritten.
            e = d, d = c, c = Rotl(b, 30), b = a, a = t;
        }
        h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e;
    }
    std::array<std::uint8_t, 20> digest{};
    for (int i = 0; i < 20; ++i)
        digest[std::size_t(i)] = std::uint8_t(h[i / 4] >> (24 - 8 * (i % 4)));
    return digest;
}

}  // namespace history
