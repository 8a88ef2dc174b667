/*
 * Compares the generator with known output sequences and with std::mt19937, then checks ranged
 * draws and the ways of seeding. A generator is seeded from one word through MakeGenerator, from
 * an array of words through Seed, or from a file, and only then drawn from. The file test takes
 * the array seed as its reference.
 */
#include "Core/Util/MersenneTwister.hpp"
#include "Core/Testing/TempDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <unistd.h>

namespace
{
    // Initialize sets up the state from the seed and Reload follows it before the first draw.
    // After Seed or SeedFromFile the tests draw without calling Reload themselves.
    MersenneTwisterT MakeGenerator(uint32_t Seed)
    {
        MersenneTwisterT G;
        G.Initialize(Seed);
        G.Reload();
        return G;
    }
}

TEST(MersenneTwister, OneWordSeedGivesPublishedSequence)
{
    // 5489 is also the default seed of std::mt19937.
    MersenneTwisterT G = MakeGenerator(5489);
    const uint32_t   Published[] = { 3499211612u, 581869302u, 3890346734u, 3586334585u, 545404204u,
                                     4161255391u, 3922919429u, 949333985u, 2715962298u, 1323567403u };
    for (const uint32_t Expected : Published) EXPECT_EQ(G.RandInt(), Expected);

    // The standard library's MT19937 follows the same published algorithm; comparing a few
    // thousand outputs crosses several twists, with other seeds too.
    for (const uint32_t Seed : { 5489u, 0u, 0xFFFFFFFFu })
    {
        MersenneTwisterT G2 = MakeGenerator(Seed);
        std::mt19937     Reference(Seed);
        // ASSERT stops at the first difference, as one wrong state word would spoil the later
        // outputs as well.
        for (int i = 0; i < 3000; i++) ASSERT_EQ(G2.RandInt(), Reference()) << "seed " << Seed << ", output " << i;
    }
}

TEST(MersenneTwister, ArraySeedGivesPublishedSequence)
{
    const uint32_t   Key[] = { 0x123, 0x234, 0x345, 0x456 };
    MersenneTwisterT G;
    G.Seed(Key, 4);

    const uint32_t Published[] = { 1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u,
                                   3344332714u, 3355579695u, 227628506u, 810200273u, 2591290167u };
    for (const uint32_t Expected : Published) EXPECT_EQ(G.RandInt(), Expected);
}

TEST(MersenneTwister, EmptyKeyIsTheKeyOfOneZeroWord)
{
    const uint32_t   Zero = 0;
    MersenneTwisterT A;
    MersenneTwisterT B;
    // A null key is accepted together with length 0, and must give the same sequence as a key
    // holding a single 0.
    A.Seed(nullptr, 0);
    B.Seed(&Zero, 1);
    for (int i = 0; i < 10; i++) EXPECT_EQ(A.RandInt(), B.RandInt());
}

TEST(MersenneTwister, RangedDrawsStayInRange)
{
    MersenneTwisterT G = MakeGenerator(1);
    // The argument is the largest value that may be returned, not the number of values, so 0
    // leaves only 0 and 5 gives six results.
    for (int i = 0; i < 1000; i++) ASSERT_EQ(G.RandInt(0), 0u);

    bool Seen[6] = {};
    for (int i = 0; i < 1000; i++)
    {
        const uint32_t r = G.RandInt(5);
        ASSERT_LE(r, 5u);
        Seen[r] = true;
    }
    // The seed is fixed, so the draws repeat on each run and this check cannot fail by chance.
    for (const bool s : Seen) EXPECT_TRUE(s);

    for (int i = 0; i < 1000; i++) ASSERT_LE(G.RandInt(0xFFFFFFFFu), 0xFFFFFFFFu);

    for (int i = 0; i < 1000; i++)
    {
        const double d = G.Rand();
        ASSERT_GE(d, 0.0);
        // Rand may return exactly 1.0, so callers must not scale it straight to an array index.
        ASSERT_LE(d, 1.0);
    }
}

TEST(MersenneTwister, HashDiffersForTheSameTick)
{
    // Equal arguments must still give different values, so the result has to depend on something
    // besides them.
    EXPECT_NE(MersenneTwisterT::Hash(1234567890, 42), MersenneTwisterT::Hash(1234567890, 42));
}

TEST(MersenneTwister, SeedsFromFileOrElseFromTimeAndClock)
{
    namespace fs = std::filesystem;
    const zn::TempDirT Temp("zn_mt_seed_test");
    const fs::path& Dir = Temp.Path();

    uint32_t Words[MersenneTwisterT::StateSize];
    // The product wraps modulo 2^32; as the factor is odd, no two words are equal.
    for (uint32_t i = 0; i < MersenneTwisterT::StateSize; i++) Words[i] = i * 2654435761u;
    std::ofstream(Dir / "full", std::ios::binary).write(reinterpret_cast<const char*>(Words), sizeof(Words));
    // One byte less than the full state is enough to make the file unusable as a seed.
    std::ofstream(Dir / "short", std::ios::binary).write(reinterpret_cast<const char*>(Words), sizeof(Words) - 1);

    MersenneTwisterT FromFile;
    MersenneTwisterT FromArray;
    FromFile.SeedFromFile((Dir / "full").string());
    // The words of the file act as an array key, not as raw generator state.
    FromArray.Seed(Words, MersenneTwisterT::StateSize);
    for (int i = 0; i < 10; i++) EXPECT_EQ(FromFile.RandInt(), FromArray.RandInt());

    // A short or missing source falls back to time and clock: two such seeds in a row differ.
    for (const char* Name : { "short", "missing" })
    {
        MersenneTwisterT A;
        MersenneTwisterT B;
        // The two seeds may be taken within one clock tick, so the time alone could not keep them
        // apart.
        A.SeedFromFile((Dir / Name).string());
        B.SeedFromFile((Dir / Name).string());
        EXPECT_NE(A.RandInt(), B.RandInt()) << Name;
    }

}
