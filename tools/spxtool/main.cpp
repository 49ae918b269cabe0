// spxtool: dump an SPX sprite file as script text, pack script text into an SPX file, or summarise a file.

#include "engine/spritex/SPXFile.h"
#include "engine/spritex/SPXScript.h"
#include "engine/stream/DataInputStream.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The stream-buffer iterators take each byte as it is, without skipping white space. An empty file
// counts as read and gives no bytes.
bool readBytes(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Reads and checks an SPX file; prints the problem with its offset on failure.
bool loadFile(const std::string& path, SPXFile& file) {
    std::vector<uint8_t> bytes;
    if (!readBytes(path, bytes)) {
        std::fprintf(stderr, "spxtool: cannot read %s\n", path.c_str());
        return false;
    }
    std::string error;
    // The bytes are moved into the stream, so the vector must not be used after this statement.
    const bool ok = file.read(*DataInputStream::fromBytes(std::move(bytes)), error);
    if (!ok) std::fprintf(stderr, "spxtool: %s: %s\n", path.c_str(), error.c_str());
    return ok;
}

// Only the script text goes to stdout and problems go to stderr, so the output can be redirected
// straight into a file. Here and in the other handlers args can be indexed without a check,
// because main() has compared its size with the verb's argument list.
int dump(const std::vector<std::string>& args) {
    const std::string& path = args[0];
    SPXFile file;
    if (!loadFile(path, file)) return 1;
    std::fputs(SPXScript::dump(file).c_str(), stdout);
    return 0;
}

int pack(const std::vector<std::string>& args) {
    const std::string &scriptPath = args[0], &outPath = args[1];
    std::ifstream in(scriptPath);
    if (!in) {
        std::fprintf(stderr, "spxtool: cannot read %s\n", scriptPath.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    SPXFile file;
    std::string error;
    // The script is packed in full before the output is opened, so a script with an error leaves
    // an existing output file as it was.
    if (!SPXScript::pack(text.str(), file, error)) {
        std::fprintf(stderr, "spxtool: %s: %s\n", scriptPath.c_str(), error.c_str());
        return 1;
    }
    const std::vector<uint8_t> bytes = file.write();
    std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing writes out what is still buffered, so the check below also sees a failure in that
    // last write, such as a full disk.
    out.close();
    if (!out) {
        std::fprintf(stderr, "spxtool: cannot write %s\n", outPath.c_str());
        return 1;
    }
    return 0;
}

int info(const std::vector<std::string>& args) {
    const std::string& path = args[0];
    SPXFile file;
    if (!loadFile(path, file)) return 1;
    std::printf("tiles %zu frames %zu actions %zu\n", file.tiles.size(), file.frames.size(),
                file.actions.size());
    for (size_t i = 0; i < file.frames.size(); ++i) {
        const SPXFrameRecord& f = file.frames[i];
        std::printf(
            "frame %zu: bounds top %d bottom %d left %d right %d, tiles %zu collisions %zu references %zu\n",
            i, f.top, f.bottom, f.left, f.right, f.tiles.size(), f.collisions.size(), f.points.size());
    }
    for (size_t i = 0; i < file.actions.size(); ++i) {
        const SPXActionRecord& a = file.actions[i];
        // With delays, two entries make up one step, so 12 entries count as a length of 6; without
        // them each entry is a step.
        std::printf("action %zu: length %zu mode %d\n", i, a.entries.size() / (a.hasDelays() ? 2 : 1),
                    a.mode);
    }
    return 0;
}

// The verbs: name, the arguments they take, and their handler.
struct Verb {
    const char* name;
    // This text is both shown by usage() and counted by main(), so it needs exactly one word for
    // each argument the handler reads.
    const char* arguments;
    // The result becomes the exit status of the program.
    int (*run)(const std::vector<std::string>& args);
};

// A new verb needs only its handler and a row here; the usage text and the dispatch both follow
// the table.
constexpr Verb kVerbs[] = {
    {"dump", "FILE", &dump},
    {"pack", "SCRIPT OUT", &pack},
    {"info", "FILE", &info},
};

int usage() {
    // The loop has to go by reference: the address comparison finds the first row, which gets the
    // "usage:" label while the others are indented to line up with it.
    for (const Verb& verb : kVerbs)
        std::fprintf(stderr, "%s spxtool %s %s\n", &verb == kVerbs ? "usage:" : "      ", verb.name,
                     verb.arguments);
    // Status 2 marks a wrong command line, while the handlers return 1 when the work itself fails.
    return 2;
}

// The number of words in an argument list such as "SCRIPT OUT".
size_t countWords(const std::string& text) {
    std::istringstream words(text);
    size_t count = 0;
    for (std::string word; words >> word;)
        ++count;
    return count;
}

} // namespace

int main(int argc, char** argv) {
    // This test must come first: with no verb, argv + 2 would lie beyond argv + argc and the range
    // below would run backwards.
    if (argc < 2) return usage();
    const std::vector<std::string> args(argv + 2, argv + argc);
    // Name and argument count must both match, so "pack" with one argument ends in the usage text
    // just like an unknown verb.
    for (const Verb& verb : kVerbs)
        if (argv[1] == std::string(verb.name) && args.size() == countWords(verb.arguments))
            return verb.run(args);
    return usage();
}
