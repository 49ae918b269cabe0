// The content tools' own rules: the score reader of the sound generator and the sheet packer of the art
// generator.

#include "Score.h"
#include "Sheet.h"
#include "Synth.h"

#include <gtest/gtest.h>

namespace {

// Feeds small inputs to the score parser, the synthesizer and the sheet packer and compares the
// results with values worked out by hand. A score is parsed from text first, and the parsed object
// is what the synthesizer renders. Rendering and packing are also run twice on equal input,
// because their output has to be repeatable.
TEST(Score, ReadsNotesSharpsFlatsRestsAndDrums) {
    Score score;
    ASSERT_TRUE(score.parse("bpm 120\n"
                            "# a comment line\n"
                            "voice lead wave pulse vol 0.3   # a trailing comment\n"
                            "voice kit wave drums\n"
                            "lead: c4 g#5:0.5 bb3:2 r:1\n"
                            "kit: k s:0.5 h\n"))
        << score.error();
    ASSERT_EQ(score.voices().size(), 2u);
    const auto& lead = score.voices()[0].notes;
    ASSERT_EQ(lead.size(), 4u);
    // Notes are numbered 12 * (octave + 1) + semitone: c4 is 12 * 5 + 0 = 60, g#5 is 12 * 6 + 8 =
    // 80 and bb3 is 12 * 4 + 10 = 58.
    EXPECT_EQ(lead[0].midi, 60);
    EXPECT_EQ(lead[1].midi, 80);
    EXPECT_DOUBLE_EQ(lead[1].beats, 0.5);
    EXPECT_EQ(lead[2].midi, 58);
    // A rest stays in the note list, marked by -1, so that its beats still take up time.
    EXPECT_EQ(lead[3].midi, -1);
    EXPECT_DOUBLE_EQ(score.voices()[0].volume, 0.3);
    const auto& kit = score.voices()[1].notes;
    ASSERT_EQ(kit.size(), 3u);
    // In a drum voice the same field holds the number of the drum instead of a pitch: 0 for k, 1
    // for s and 2 for h.
    EXPECT_EQ(kit[0].midi, 0);
    EXPECT_EQ(kit[1].midi, 1);
    EXPECT_EQ(kit[2].midi, 2);
}

TEST(Score, RejectsBadLinesWithTheirLineNumber) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"voice v\nv: x9\n", "line 2: bad note 'x9'"},
        {"voice v\nv: c4:0\n", "line 2: bad note 'c4:0'"},
        {"voice v\nw: c4\n", "line 2: unknown voice 'w'"},
        {"voice v vol loud\n", "line 1: bad setting 'vol'"},
        {"bpm 0\nvoice v\n", "line 1: bad bpm"},
        {"tempo 120\n", "line 1: cannot read 'tempo'"},
        {"bpm 100\n", "no voices"},
    };
    // Messages are compared whole, so a change of wording in the parser must be repeated in this
    // table. The last case has no line number, since a lack of voices belongs to no single line.
    for (const auto& c : cases) {
        Score score;
        EXPECT_FALSE(score.parse(c.text)) << c.text;
        EXPECT_EQ(score.error(), c.message) << c.text;
    }
}

TEST(Synth, RendersTheScoreLengthAndTheSameSamplesEveryTime) {
    Score score;
    ASSERT_TRUE(score.parse("bpm 60\ntail 0.5\nvoice v wave square\nv: a4:1\n"));
    const int rate = 8000;
    const auto first = Synth(rate).render(score);
    // At 60 beats a minute the one-beat note lasts 1 second, and the tail adds 0.5: 1.5 * 8000 is
    // 12000 samples.
    EXPECT_EQ(first.size(), size_t(1.5 * rate));
    EXPECT_EQ(Synth(rate).render(score), first);
    int loudest = 0;
    for (int16_t s : first)
        loudest = std::max(loudest, std::abs(int(s)));
    EXPECT_GT(loudest, 1000);
}

TEST(Sheet, PacksPicturesApartInsideTheSheetTheSameWayEveryTime) {
    auto fill = [](Sheet& sheet) {
        const int sizes[][2] = {{100, 40}, {30, 30}, {200, 10}, {64, 64}, {5, 90}, {120, 120}, {30, 31}};
        // The painter is empty because placement depends on the sizes given here, not on what is
        // drawn.
        for (const auto& s : sizes)
            sheet.add("p", s[0], s[1], [](Paint&) {});
        sheet.pack();
    };
    Sheet a, b;
    fill(a);
    fill(b);
    const auto& e = a.entries();
    for (size_t i = 0; i < e.size(); ++i) {
        EXPECT_EQ(e[i].x, b.entries()[i].x);
        EXPECT_EQ(e[i].y, b.entries()[i].y);
        EXPECT_GE(e[i].x, 2);
        EXPECT_GE(e[i].y, 2);
        EXPECT_LE(e[i].x + e[i].w, a.width());
        EXPECT_LE(e[i].y + e[i].h, a.height());
        // Starting at i + 1 visits a pair once. A gap on one axis is enough: a picture at x 2 with
        // width 30 leaves room for a neighbour from x 34 on, whatever their heights.
        for (size_t j = i + 1; j < e.size(); ++j) {
            // At least two pixels apart, so that filtering never blends neighbours.
            const bool apart = e[i].x + e[i].w + 2 <= e[j].x || e[j].x + e[j].w + 2 <= e[i].x ||
                               e[i].y + e[i].h + 2 <= e[j].y || e[j].y + e[j].h + 2 <= e[i].y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
}

} // namespace
