// soundgen SCORE.txt OUT: renders one score and writes it as an Ogg Vorbis stream (under the file name the
// game plays; the audio engine reads the format from the data).

#include "Score.h"
#include "Synth.h"
#include "VorbisEncoder.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: soundgen SCORE OUT\n");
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
    std::vector<uint8_t> encoded;
    if (!VorbisEncoder::encode(samples, rate, 0.4f, encoded)) {
        std::fprintf(stderr, "soundgen: encoding %s failed\n", argv[1]);
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(encoded.data()), std::streamsize(encoded.size()));
    if (!out) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
