// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// make-rattle: synthesises the dice-cup rattle assets/Rolla.wav from nothing but arithmetic.
//
// Build and run from the top of the checkout:
//   g++ -std=c++17 -O2 tools/make-rattle.cpp -o /tmp/make-rattle && /tmp/make-rattle assets/Rolla.wav
//
// The sound is a few shakes of a cup with five dice in it. Every knock of a die on the cup wall
// (or on another die) is a short burst of decaying noise that sets off two kinds of ringing: the
// small, bright ring of the die itself and the lower, longer ring of the cup. Knocks bunch up at
// each shake and die away at the end. The random numbers come from a fixed-seed generator written
// out here, so the same source always gives the same samples. Output: mono, 16-bit PCM, 22050 Hz.
// The rattle is followed by a quarter of a second of silence: a sound service that closes its
// stream once it has handed over the last sample (Qt's sound effect does) then cuts silence, not
// the rattle's end.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int SampleRate = 22050;
constexpr double Seconds = 0.75;        // the rattle
constexpr double SilenceSeconds = 0.25; // and the silence after it
constexpr double Pi = 3.14159265358979323846;

// A small fixed-seed generator (SplitMix64), so the result does not depend on the library's
// random-number distributions.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double between(double low, double high) { return low + (high - low) * unit(); }
    // Uniform in [-1, 1).
    double noise() { return 2.0 * unit() - 1.0; }

private:
    std::uint64_t m_state;
};

// A two-pole resonator: rings at `frequency` and dies away by 1/e every `decay` seconds.
class Resonator {
public:
    Resonator(double frequency, double decay)
    {
        const double r = std::exp(-1.0 / (decay * SampleRate));
        m_a1 = 2.0 * r * std::cos(2.0 * Pi * frequency / SampleRate);
        m_a2 = -r * r;
        m_gain = 1.0 - r; // keeps the loudness roughly independent of the decay
    }

    double step(double input)
    {
        const double y = m_gain * input + m_a1 * m_y1 + m_a2 * m_y2;
        m_y2 = m_y1;
        m_y1 = y;
        return y;
    }

private:
    double m_a1 = 0, m_a2 = 0, m_gain = 0, m_y1 = 0, m_y2 = 0;
};

// Adds one knock at `start` seconds, `loudness` 0..1, to `out`.
void addKnock(std::vector<double> &out, Random &random, double start, double loudness)
{
    const int first = int(start * SampleRate);
    const double clickDecay = random.between(0.0004, 0.0012);
    Resonator die(random.between(2600, 4800), random.between(0.003, 0.006));
    Resonator dieOvertone(random.between(5200, 7800), random.between(0.0015, 0.003));
    Resonator cup(random.between(620, 760), random.between(0.012, 0.022));
    Resonator cupOvertone(random.between(1350, 1650), random.between(0.008, 0.014));
    const double cupShare = random.between(0.4, 0.9);

    const int length = int(0.06 * SampleRate);
    double previous = 0;
    for (int i = 0; i < length && first + i < int(out.size()); ++i) {
        const double t = double(i) / SampleRate;
        const double burst = random.noise() * std::exp(-t / clickDecay);
        const double bright = burst - previous; // first difference: takes the thud out of the click
        previous = burst;
        const double sample = 0.12 * bright + 8.0 * die.step(burst) + 3.0 * dieOvertone.step(bright)
            + cupShare * (5.0 * cup.step(burst) + 3.0 * cupOvertone.step(burst));
        out[first + i] += loudness * sample;
    }
}

void putLittleEndian(std::FILE *file, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        std::fputc(int((value >> (8 * i)) & 0xFF), file);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.wav\n", argv[0]);
        return 2;
    }

    const int sampleCount = int(Seconds * SampleRate);
    std::vector<double> mix(sampleCount, 0.0);
    Random random(0x526F6C6C61ull); // fixed seed: the same rattle every time

    // Three shakes of the cup. At each one the dice knock in a quick cluster, loudest at the
    // turn of the shake; a few loose knocks fall between shakes, and the last shake fades.
    const double shakeStarts[] = {0.02, 0.25, 0.48};
    const double shakeLoudness[] = {0.85, 1.0, 0.7};
    for (int s = 0; s < 3; ++s) {
        const int knocks = 18 + int(random.unit() * 8);
        for (int k = 0; k < knocks; ++k) {
            const double position = random.unit();
            const double at = shakeStarts[s] + 0.15 * position * position + random.between(0, 0.01);
            const double loud = shakeLoudness[s] * random.between(0.35, 1.0) * (1.0 - 0.5 * position);
            addKnock(mix, random, at, loud);
        }
        for (int k = 0; k < 5; ++k)
            addKnock(mix, random, shakeStarts[s] + random.between(0.12, 0.22), random.between(0.1, 0.3));
    }
    // The dice settle: a couple of last small knocks.
    addKnock(mix, random, 0.63, 0.25);
    addKnock(mix, random, 0.665, 0.12);

    // Short fades at both ends, then scale the loudest sample to 80 % of full scale.
    const int fade = SampleRate / 200;
    for (int i = 0; i < fade; ++i) {
        const double g = double(i) / fade;
        mix[i] *= g;
        mix[sampleCount - 1 - i] *= g;
    }
    double peak = 0;
    for (double v : mix)
        peak = std::max(peak, std::fabs(v));
    const double scale = peak > 0 ? 0.8 * 32767.0 / peak : 0.0;

    std::FILE *file = std::fopen(argv[1], "wb");
    if (!file) {
        std::perror(argv[1]);
        return 1;
    }
    mix.resize(sampleCount + int(SilenceSeconds * SampleRate), 0.0);
    const std::uint32_t dataBytes = std::uint32_t(mix.size()) * 2;
    std::fputs("RIFF", file);
    putLittleEndian(file, 36 + dataBytes, 4);
    std::fputs("WAVE", file);
    std::fputs("fmt ", file);
    putLittleEndian(file, 16, 4); // size of the format chunk
    putLittleEndian(file, 1, 2);  // PCM
    putLittleEndian(file, 1, 2);  // mono
    putLittleEndian(file, SampleRate, 4);
    putLittleEndian(file, SampleRate * 2, 4); // bytes a second
    putLittleEndian(file, 2, 2);              // bytes a sample frame
    putLittleEndian(file, 16, 2);             // bits a sample
    std::fputs("data", file);
    putLittleEndian(file, dataBytes, 4);
    for (double v : mix) {
        const long s = std::lround(std::clamp(v * scale, -32768.0, 32767.0));
        putLittleEndian(file, std::uint32_t(std::int32_t(s)) & 0xFFFF, 2);
    }
    if (std::fclose(file) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
