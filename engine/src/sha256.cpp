/*
 * Computes the SHA-256 of a byte string and returns it as lowercase hexadecimal. sha256Hex
 * compresses every whole 64-byte block straight from the caller's bytes. It then pads the
 * remaining tail into a local buffer of one or two blocks and compresses that too, so the input is
 * never copied whole. The block function is picked once per process: the processor's SHA
 * instructions on x86-64 when the CPU reports them, else the portable loop. Both take the same
 * eight-word state and a block count, so either can be called the same way.
 */
#include "sha256.h"

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace kvor::engine {

namespace {

constexpr std::array<std::uint32_t, 64> kRound = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Every call passes n from 2 to 25, which keeps the left shift by 32 - n within 1 to 31.
constexpr std::uint32_t rotr(std::uint32_t x, int n)
{
    return (x >> n) | (x << (32 - n));
}

void compress(std::array<std::uint32_t, 8>& h, const unsigned char* block)
{
    std::uint32_t w[64];
    // The block's bytes are read as sixteen big-endian words, whatever the host's byte order.
    for (int i = 0; i < 16; ++i) {
        w[i] = (std::uint32_t{block[4 * i]} << 24) | (std::uint32_t{block[4 * i + 1]} << 16) |
               (std::uint32_t{block[4 * i + 2]} << 8) | std::uint32_t{block[4 * i + 3]};
    }
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t t1 = k + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) +
                                 kRound[static_cast<std::size_t>(i)] + w[i];
        const std::uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        k = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // The block's result is added to the state word by word, modulo 2^32, so the state carries
    // over to the next block.
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
    h[5] += f;
    h[6] += g;
    h[7] += k;
}

using Compress = void (*)(std::array<std::uint32_t, 8>&, const unsigned char*, std::size_t);

void compressBlocks(std::array<std::uint32_t, 8>& h, const unsigned char* data, std::size_t blocks)
{
    for (std::size_t b = 0; b < blocks; ++b)
        compress(h, data + 64 * b);
}

#if defined(__x86_64__)
// The processor's own SHA-256 rounds, several times faster than the portable loop: the
// table is hashed at every engine call. The steps follow the instructions' documented use.
__attribute__((target("sha,sse4.1"))) void compressBlocksSha(std::array<std::uint32_t, 8>& h,
                                                             const unsigned char* data, std::size_t blocks)
{
    // As shuffle indices this reads 3, 2, 1, 0, 7, 6, 5, 4 and so on: it reverses the bytes within
    // each 32-bit word, so message words load big-endian as in the portable loop.
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    // The instructions take the state as two registers ordered ABEF and CDGH, not the order h
    // holds; these four steps rearrange it and the four after the loop undo it.
    __m128i tmp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&h[0]));
    __m128i state1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&h[4]));
    tmp = _mm_shuffle_epi32(tmp, 0xB1);               // CDAB
    state1 = _mm_shuffle_epi32(state1, 0x1B);         // EFGH
    __m128i state0 = _mm_alignr_epi8(tmp, state1, 8); // ABEF
    state1 = _mm_blend_epi16(state1, tmp, 0xF0);      // CDGH

    for (std::size_t b = 0; b < blocks; ++b, data += 64) {
        // Kept so they can be added back after the 64 rounds, as the portable loop adds its
        // working variables into h.
        const __m128i save0 = state0;
        const __m128i save1 = state1;
        __m128i w[4];
        for (int i = 0; i < 4; ++i)
            w[i] =
                _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), byteSwap);
        // Each pass does four rounds, two per sha256rnds2. w is a ring of the last four groups of
        // four schedule words indexed by r & 3, so from r = 4 on, each new group replaces the one
        // four groups back.
        for (int r = 0; r < 16; ++r) {
            __m128i& cur = w[r & 3];
            if (r >= 4) {
                // w[r] = sigma1 terms of w[r-1] over the message schedule of w[r-4..r-1].
                __m128i next = _mm_sha256msg1_epu32(cur, w[(r + 1) & 3]);
                next = _mm_add_epi32(next, _mm_alignr_epi8(w[(r + 3) & 3], w[(r + 2) & 3], 4));
                cur = _mm_sha256msg2_epu32(next, w[(r + 3) & 3]);
            }
            __m128i msg = _mm_add_epi32(cur, _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                                                 &kRound[static_cast<std::size_t>(4 * r)])));
            state1 = _mm_sha256rnds2_epu32(state1, state0, msg);
            msg = _mm_shuffle_epi32(msg, 0x0E);
            state0 = _mm_sha256rnds2_epu32(state0, state1, msg);
        }
        state0 = _mm_add_epi32(state0, save0);
        state1 = _mm_add_epi32(state1, save1);
    }

    tmp = _mm_shuffle_epi32(state0, 0x1B);       // FEBA
    state1 = _mm_shuffle_epi32(state1, 0xB1);    // DCHG
    state0 = _mm_blend_epi16(tmp, state1, 0xF0); // DCBA
    state1 = _mm_alignr_epi8(state1, tmp, 8);    // ABEF
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&h[0]), state0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&h[4]), state1);
}

bool haveShaInstructions()
{
    // Leaf 7 EBX bit 29 (SHA) and leaf 1 ECX bit 19 must both be set, as compressBlocksSha is
    // built for both; a CPU without leaf 7 makes __get_cpuid_count fail, giving false.
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d) || !(b & (1u << 29)))
        return false;
    return __get_cpuid(1, &a, &b, &c, &d) && (c & (1u << 19)) != 0; // SSE4.1
}
#endif

Compress chooseCompress()
{
#if defined(__x86_64__)
    if (haveShaInstructions())
        return compressBlocksSha;
#endif
    return compressBlocks;
}

} // namespace

std::string sha256Hex(std::string_view bytes, bool portable)
{
    std::array<std::uint32_t, 8> h = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                      0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // Chosen on the first call and kept: a function-local static is initialized once, even with
    // concurrent callers. A portable request never uses it.
    static const Compress fastest = chooseCompress();
    const Compress compressAll = portable ? compressBlocks : fastest;
    // Example: 100 bytes give whole = 64, so one block is hashed in place and rest = 36.
    const std::size_t whole = bytes.size() / 64 * 64;
    compressAll(h, data, whole / 64);

    // The tail, the 0x80 marker and the length in bits, in one or two last blocks.
    unsigned char last[128] = {};
    const std::size_t rest = bytes.size() - whole;
    if (rest > 0)
        std::memcpy(last, data + whole, rest);
    last[rest] = 0x80;
    // With rest = 36, bytes 0 to 35 hold the tail and byte 36 holds 0x80; 36 is below 56, so the
    // bit count 800 goes big-endian into bytes 56 to 63 and one block is hashed. From rest = 56
    // on, the marker leaves no room for the 8-byte length, so a second block is used.
    const std::size_t lastSize = rest < 56 ? 64 : 128;
    const std::uint64_t bits = static_cast<std::uint64_t>(bytes.size()) * 8;
    for (int i = 0; i < 8; ++i)
        last[lastSize - 1 - static_cast<std::size_t>(i)] = static_cast<unsigned char>(bits >> (8 * i));
    compressAll(h, last, lastSize / 64);

    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(64, '0');
    // Each state word becomes eight digits, most significant nibble first.
    for (std::size_t i = 0; i < 8; ++i) {
        for (std::size_t j = 0; j < 8; ++j)
            out[8 * i + j] = kHex[(h[i] >> (28 - 4 * j)) & 0xf];
    }
    return out;
}

} // namespace kvor::engine
