// soundgen SCORE.txt OUT.mp3: renders one score and writes it as an MP3 file.

#include "Mp3Encoder.h"
#include "Score.h"
#include "Synth.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: soundgen SCORE OUT.mp3\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "soundgen: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    Score score;
    if (!score.parse(text.str())) {
        std::fprintf(stderr, "soundgen: %s: %s\n", argv[1], score.error().c_str());
        return 1;
    }
    const int rate = 44100;
    Synth synth(rate);
    const auto samples = synth.render(score);
    std::vector<uint8_t> mp3;
    if (!Mp3Encoder::encode(samples, rate, 96, mp3)) {
        std::fprintf(stderr, "soundgen: encoding %s failed\n", argv[1]);
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(mp3.data()), std::streamsize(mp3.size()));
    if (!out) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
