#ifndef ZN_CORE_UTIL_MERSENNE_TWISTER_HPP
#define ZN_CORE_UTIL_MERSENNE_TWISTER_HPP

#include <cstdint>
#include <string>

// The engine's pseudo-random generator: MT19937 with its reference initialisations, so that a
// seed gives the published output sequence on every platform. It holds no resources; a default
// constructed generator is seeded from the system's entropy (or from time and clock).
class MersenneTwisterT
{
public:
    static constexpr uint32_t StateSize = 624;

    MersenneTwisterT() { Seed(); }

    void Initialize(uint32_t Seed);                    // the reference one-word initialisation
    void Reload();                                     // the twist of all state words
    void Seed(const uint32_t* Array, uint32_t Count);  // the reference initialisation by array
    void Seed();                                       // from "/dev/urandom", else time and clock
    void SeedFromFile(const std::string& Path);        // Seed() with another entropy source

    // Folds a calendar time and a processor-time count into one seed; two calls with the same
    // values still differ, as a call counter is part of the result.
    static uint32_t Hash(int64_t Time, uint32_t Clock);

    uint32_t RandInt();            // the next tempered output
    uint32_t RandInt(uint32_t n);  // uniform in [0, n]
    double   Rand();               // uniform in [0, 1], both ends included

private:
    uint32_t State[StateSize] = {};
    uint32_t Next = 0;  // index of the next state word to temper, so that copies stay valid
    uint32_t Left = 0;  // words left before the next twist
};

// The process-wide generator, seeded before main. Growing a tree reseeds it, so that trees are
// reproducible from their seed.
extern MersenneTwisterT RandomGenerator;

#endif
