/*
 * Produces random numbers from a block of 624 state words that is twisted as a whole and then
 * tempered one word per draw. Seed() goes through SeedFromFile, which fills the state from the
 * file's words or, failing that, from a hash of the time; both paths end in Reload. The ranged and
 * floating-point draws go through the plain RandInt(), which calls Reload whenever Left reaches 0.
 */
#include "Core/Util/MersenneTwister.hpp"

#include <ctime>
#include <fstream>

MersenneTwisterT RandomGenerator;

namespace
{
    constexpr uint32_t N = MersenneTwisterT::StateSize;
    constexpr uint32_t M = 397;

    // Joins the top bit of s0 to the low 31 bits of s1. The constant is applied without a branch:
    // 0u - 1 is all ones when s1 is odd, and 0u - 0 is zero when it is even.
    uint32_t Twist(uint32_t m, uint32_t s0, uint32_t s1)
    {
        const uint32_t Mixed = (s0 & 0x80000000u) | (s1 & 0x7FFFFFFFu);
        return m ^ (Mixed >> 1) ^ ((0u - (s1 & 1u)) & 0x9908B0DFu);
    }
}

// Fills State only. Next and Left keep their old values, so Reload must follow before numbers are
// drawn from the new seed.
void MersenneTwisterT::Initialize(uint32_t Seed)
{
    State[0] = Seed;
    for (uint32_t i = 1; i < N; i++)
        State[i] = 1812433253u * (State[i - 1] ^ (State[i - 1] >> 30)) + i;
}

void MersenneTwisterT::Reload()
{
    uint32_t* p = State;

    constexpr int MmN = int(M) - int(N);   // a negative offset: the words already twisted

    // The twist works in place, so the order matters: the first 227 words read partners not yet
    // twisted, the next 396 read partners already replaced, and the last one wraps round to
    // State[0].
    for (uint32_t i = 0; i < N - M; i++, p++) *p = Twist(p[M], p[0], p[1]);
    for (uint32_t i = 0; i < M - 1; i++, p++) *p = Twist(p[MmN], p[0], p[1]);
    *p = Twist(p[MmN], p[0], State[0]);

    Next = 0;
    Left = N;
}

void MersenneTwisterT::Seed(const uint32_t* Array, uint32_t Count)
{
    Initialize(19650218u);

    uint32_t i = 1;
    uint32_t j = 0;

    // An empty key mixes in zeros, as a key of one zero word would, instead of reading past it.
    for (uint32_t k = (N > Count ? N : Count); k > 0; k--)
    {
        const uint32_t Key = Count > 0 ? Array[j] + j : 0;

        State[i] = (State[i] ^ ((State[i - 1] ^ (State[i - 1] >> 30)) * 1664525u)) + Key;
        i++; j++;
        // Word 0 takes a copy of the last word because the next step, at i = 1, reads State[i -
        // 1].
        if (i >= N) { State[0] = State[N - 1]; i = 1; }
        if (j >= Count) j = 0;
    }

    for (uint32_t k = N - 1; k > 0; k--)
    {
        State[i] = (State[i] ^ ((State[i - 1] ^ (State[i - 1] >> 30)) * 1566083941u)) - i;
        i++;
        if (i >= N) { State[0] = State[N - 1]; i = 1; }
    }

    State[0] = 0x80000000u;   // assures a non-zero initial state
    Reload();
}

void MersenneTwisterT::Seed()
{
    SeedFromFile("/dev/urandom");
}

void MersenneTwisterT::SeedFromFile(const std::string& Path)
{
    std::ifstream File(Path, std::ios::binary);
    uint32_t      Words[N];

    // A missing file or one shorter than 2496 bytes (624 words of 4) is not used in part; the time
    // and clock seed the state instead.
    if (File && File.read(reinterpret_cast<char*>(Words), sizeof(Words)) && File.gcount() == sizeof(Words))
    {
        Seed(Words, N);
        return;
    }

    Initialize(Hash(static_cast<int64_t>(std::time(nullptr)), static_cast<uint32_t>(std::clock())));
    Reload();
}

uint32_t MersenneTwisterT::Hash(int64_t Time, uint32_t Clock)
{
    static uint32_t Counter = 0;

    const uint64_t t  = static_cast<uint64_t>(Time);
    uint32_t       h1 = 0;
    for (unsigned i = 0; i < 8; i++) h1 = h1 * 257u + static_cast<uint8_t>(t >> (8 * i));

    uint32_t h2 = 0;
    for (unsigned i = 0; i < 4; i++) h2 = h2 * 257u + static_cast<uint8_t>(Clock >> (8 * i));

    return (h1 + Counter++) ^ h2;
}

uint32_t MersenneTwisterT::RandInt()
{
    if (Left == 0) Reload();
    Left--;

    uint32_t s = State[Next++];
    s ^= (s >> 11);
    s ^= (s << 7) & 0x9D2C5680u;
    s ^= (s << 15) & 0xEFC60000u;
    return s ^ (s >> 18);
}

// Rejecting draws keeps the result uniform where a modulo would favour small values. For n = 5 the
// mask is 7, and draws of 6 and 7 are repeated. n = 0 gives mask 0 and returns 0 after one draw.
uint32_t MersenneTwisterT::RandInt(uint32_t n)
{
    uint32_t Mask = n;
    Mask |= Mask >> 1;
    Mask |= Mask >> 2;
    Mask |= Mask >> 4;
    Mask |= Mask >> 8;
    Mask |= Mask >> 16;

    uint32_t i;
    do i = RandInt() & Mask; while (i > n);
    return i;
}

double MersenneTwisterT::Rand()
{
    return double(RandInt()) * (1.0 / 4294967295.0);
}
