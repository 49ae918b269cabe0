// Explosions expand and fade over ten frames and end on an empty-looking last frame; sparks are short.

#include "Art.h"
#include "Palette.h"
#include "Studio.h"

#include <cmath>

namespace {

struct Fire {
    Rgba core, body, smoke;
};

// Deterministic pseudo-random numbers for debris placement.
double hashUnit(int a, int b) {
    unsigned h = unsigned(a) * 2654435761u ^ unsigned(b) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (h & 0xffff) / 65535.0;
}

// `shownAt`: the share of `size` the game shows it at, for a blast it draws at scale 1.
void explosion(Studio& studio, const char* id, int size, const Fire& fire, int frames, int seed,
               double shownAt = 1) {
    SpxSprite s(id);
    s.setPictureScale(shownAt);
    std::vector<int> seq;
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / (frames - 1);
        const double grow = 1 - std::pow(1 - t, 2.2);
        const double fade = 1 - std::pow(t, 1.6);
        const int tile = s.tile("f" + std::to_string(i), size, size, [&](Paint& p) {
            const double c = size / 2.0, R = size * 0.48;
            // A flash, then puffs of fire that spread, darken into smoke and fade, and flying sparks.
            p.glow(c, c, R * (0.5 + 0.5 * grow), withAlpha(fire.body, 0.7 * fade));
            for (int k = 0; k < 9; ++k) {
                const double a = hashUnit(seed, k) * 2 * M_PI;
                const double d = R * 0.45 * grow * (0.4 + 0.6 * hashUnit(seed + 3, k));
                const double r = R * (0.18 + 0.22 * hashUnit(seed + 5, k)) * (0.6 + 0.6 * grow);
                const Rgba puff = mix(mix(fire.core, fire.body, std::min(1.0, t * 2.5)), fire.smoke,
                                      std::max(0.0, t * 1.6 - 0.5));
                p.circle(c + d * std::cos(a), c + d * std::sin(a), r, withAlpha(puff, 0.9 * fade));
            }
            p.circle(c, c, R * 0.3 * (1 - t), withAlpha(fire.core, fade));
            // A quick shock ring that is gone by the middle of the blast.
            const double ring = std::max(0.0, 1 - 2 * t);
            if (ring > 0)
                p.circle(c, c, R * (0.35 + 0.65 * std::sqrt(t * 2)), palette::clear,
                         withAlpha(fire.core, 0.6 * ring), std::max(2.0, size * 0.015));
            for (int k = 0; k < 10; ++k) {
                const double a = hashUnit(seed + 11, k) * 2 * M_PI;
                const double d = R * (0.3 + 0.7 * grow) * (0.7 + 0.3 * hashUnit(seed + 7, k));
                p.circle(c + d * std::cos(a), c + d * std::sin(a), std::max(1.5, size * 0.022 * (1 - t)),
                         withAlpha(fire.core, fade));
            }
        });
        seq.push_back(s.centred(tile));
    }
    s.action(seq);
    studio.emit(s);
}

void spark(Studio& studio, const char* id, const Rgba& colour, int seed) {
    SpxSprite s(id);
    std::vector<int> seq;
    const int frames = 5, size = 40;
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / (frames - 1);
        const int tile = s.tile("s" + std::to_string(i), size, size, [&](Paint& p) {
            const double c = size / 2.0;
            p.glow(c, c, 8 + 10 * t, withAlpha(colour, 1 - t));
            for (int k = 0; k < 6; ++k) {
                const double a = k * M_PI / 3 + hashUnit(seed, k) * 0.5;
                const double r0 = 3 + 12 * t, r1 = 8 + 10 * t;
                p.line(c + r0 * std::cos(a), c + r0 * std::sin(a), c + r1 * std::cos(a), c + r1 * std::sin(a),
                       withAlpha(palette::white, 1 - t * 0.8), 2.5);
            }
        });
        seq.push_back(s.centred(tile));
    }
    s.action(seq);
    studio.emit(s);
}

// The witch's fall, 120005: the results follow a tenth of a second later, so the burst is at its biggest
// and brightest from its first frame on: a white flash, a violet shock ring, rays and star shards flying.
void witchBurst(Studio& studio) {
    SpxSprite s("120005");
    std::vector<int> seq;
    const int frames = 12, size = 320;
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / (frames - 1);
        const double fade = 1 - std::pow(t, 1.4);
        const int tile = s.tile("w" + std::to_string(i), size, size, [&](Paint& p) {
            const double c = size / 2.0, R = size * 0.48;
            p.glow(c, c, R * (0.75 + 0.25 * t), withAlpha(rgb(0x9f7bff), 0.8 * fade));
            for (int k = 0; k < 12; ++k) {
                const double a = k * M_PI / 6 + 0.2 * hashUnit(9, k);
                const double r0 = R * (0.12 + 0.3 * t),
                             r1 = R * (0.55 + 0.45 * t) * (0.8 + 0.2 * hashUnit(4, k));
                p.line(c + r0 * std::cos(a), c + r0 * std::sin(a), c + r1 * std::cos(a), c + r1 * std::sin(a),
                       withAlpha(palette::goldLight, 0.9 * fade), 5 * (1 - 0.6 * t));
            }
            p.circle(c, c, R * (0.45 + 0.5 * t), palette::clear, withAlpha(palette::violetLight, fade),
                     9 * (1 - 0.7 * t));
            p.glow(c, c, R * 0.42 * (1 - 0.6 * t), withAlpha(palette::white, fade));
            for (int k = 0; k < 10; ++k) {
                const double a = hashUnit(13, k) * 2 * M_PI;
                const double d = R * (0.35 + 0.6 * t) * (0.7 + 0.3 * hashUnit(17, k));
                p.star(c + d * std::cos(a), c + d * std::sin(a), 11 * (1 - 0.5 * t), 4.5 * (1 - 0.5 * t), 4,
                       a, withAlpha(palette::goldLight, fade), withAlpha(palette::violetDark, fade), 2);
            }
        });
        seq.push_back(s.centred(tile));
    }
    s.action(seq);
    studio.emit(s);
}

// A patch of fire and smoke that keeps burning on a damaged boss.
void burning(Studio& studio) {
    SpxSprite s("120004");
    std::vector<int> seq;
    for (int i = 0; i < 6; ++i) {
        const int tile = s.tile("b" + std::to_string(i), 56, 72, [&](Paint& p) {
            // A charred, torn patch with glowing cracks under the fire, so that the damage reads.
            std::vector<Pt> hole;
            for (int k = 0; k < 12; ++k) {
                const double a = k * M_PI / 6, r = 15 + 9 * hashUnit(k, 21);
                hole.push_back({28 + r * std::cos(a), 56 + 0.7 * r * std::sin(a)});
            }
            p.polygon(hole, withAlpha(rgb(0x1a1216), 0.9), withAlpha(rgb(0x3a2a2a), 0.9), 2);
            for (int k = 0; k < 4; ++k) {
                const double a = k * M_PI / 2 + 0.4;
                p.line(28, 56, 28 + 18 * std::cos(a), 56 + 12 * std::sin(a),
                       withAlpha(rgb(0xff7a2a), 0.6 + 0.4 * std::sin(i + k)), 2);
            }
            for (int k = 0; k < 4; ++k) {
                const double phase = (i + k * 1.5) / 6.0;
                const double up = std::fmod(phase, 1.0);
                p.circle(22 + 12 * hashUnit(k, 3), 60 - 50 * up, 8 + 10 * up,
                         withAlpha(rgb(0x3a3440), 0.55 * (1 - up)));
            }
            p.glow(28, 52, 20 + 3 * std::sin(i * M_PI / 3), withAlpha(palette::orange, 0.95));
            p.glow(28, 55, 10, withAlpha(rgb(0xfff3a0), 0.9));
        });
        seq.push_back(s.centred(tile));
    }
    s.action(seq);
    studio.emit(s);
}

} // namespace

void makeEffectArt(Studio& studio) {
    const Fire boss{rgb(0xfffbe0), rgb(0xff8a1f), rgb(0x5a4a50)};
    const Fire small{rgb(0xfffbe0), rgb(0xff6a3a), rgb(0x504050)};
    explosion(studio, "120001", 220, boss, 12, 1);
    explosion(studio, "120002", 110, {rgb(0xffffff), rgb(0x6fe8ff), rgb(0x30506a)}, 10, 2,
              0.4); // the missile's
    explosion(studio, "120003", 130, small, 10, 3);
    burning(studio);
    witchBurst(studio);
    spark(studio, "120007", rgb(0xfff0a0), 7);
    spark(studio, "120008", rgb(0xffb0e0), 8);
}
