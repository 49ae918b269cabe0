/*
 * Turns argv into an Options value or an exit status. parseCommandLine hands the arguments to
 * parseOptions, which looks each one up in the flag table and then in the table of options that
 * take a value; the setter found there checks the value and writes its field. The first failure
 * ends parsing, and its message is printed with the usage text. Touch scripts and recordings are
 * opened here, so a bad path ends the run before it starts. The caller's Options is assigned once
 * the checks have passed and help was not asked for.
 */
#include "Options.h"

#include "TouchScript.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace {

constexpr long kMaxWindowSide = 16384;

// A whole decimal number within [low, high]; no sign tricks, spaces or trailing characters.
bool parseInteger(const std::string& text, long low, long high, long& out) {
    if (text.empty()) return false;
    // strtol clamps an overflowing number and reports it through errno, so errno is cleared first.
    // Without the check a huge --seed would pass as LONG_MAX.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // strtol skips leading blanks and takes a plus sign, hence the test of the first character.
    // '12x' stops at the x and a lone '-' converts nothing, leaving end on the '-'; both fail on
    // *end.
    if (errno != 0 || *end != '\0' || !(text[0] == '-' || (text[0] >= '0' && text[0] <= '9'))) return false;
    if (value < low || value > high) return false;
    out = value;
    return true;
}

bool parseWindowSize(const std::string& text, int& width, int& height) {
    // '480x857' splits at the first x into 480 and 857; in '480x857x2' the second part is '857x2'
    // and fails. width and height are written once both parts have passed.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long w = 0, h = 0;
    if (!parseInteger(text.substr(0, x), 1, kMaxWindowSide, w)) return false;
    if (!parseInteger(text.substr(x + 1), 1, kMaxWindowSide, h)) return false;
    width = int(w);
    height = int(h);
    return true;
}

// Sets the option from its value; false when the value is wrong, with the reason in `why` when there is more
// to say than "bad value".
using ValueSetter = std::function<bool(Options&, const std::string&, std::string& why)>;
using FlagSetter = std::function<void(Options&)>;

// The skills are separate whole-string keys, so an unlisted one such as '--autoplay=pro' ends as
// an unknown option. Plain --autoplay leaves the skill as it is, and --logic-only switches
// headless on too.
const std::map<std::string, FlagSetter>& flags() {
    static const std::map<std::string, FlagSetter> table = {
        {"--headless", [](Options& o) { o.headless = true; }},
        {"--fixed-step", [](Options& o) { o.fixedStep = true; }},
        {"--gallery", [](Options& o) { o.gallery = true; }},
        {"--stats", [](Options& o) { o.stats = true; }},
        {"--texture-report", [](Options& o) { o.textureReport = true; }},
        {"--mute", [](Options& o) { o.mute = true; }},
        {"--help", [](Options& o) { o.help = true; }},
        {"--autoplay", [](Options& o) { o.autoplay = true; }},
        {"--autoplay=novice", [](Options& o) { o.autoplay = true, o.autoplaySkill = "novice"; }},
        {"--autoplay=average", [](Options& o) { o.autoplay = true, o.autoplaySkill = "average"; }},
        {"--autoplay=expert", [](Options& o) { o.autoplay = true, o.autoplaySkill = "expert"; }},
        {"--logic-only", [](Options& o) { o.logicOnly = o.headless = true; }},
    };
    return table;
}

bool setPath(std::string& field, const std::string& value) {
    // An empty path is refused because an empty field in Options stands for the default or for
    // none.
    if (value.empty()) return false;
    field = value;
    return true;
}

// A file the run must read: it has to be there and readable now, not silently skipped later.
bool setReadableFile(std::string& field, const std::string& value, std::string& why) {
    if (!setPath(field, value)) return false;
    std::error_code error;
    // Opening a directory for reading can succeed on some systems, so it is tested first. A
    // missing path is not a directory and goes on to the open, which supplies the reason.
    if (std::filesystem::is_directory(value, error)) {
        why = "cannot read '" + value + "': it is a directory";
        return false;
    }
    // Clears any older error so that the message names this open's own; a stream need not set
    // errno, and then ENOENT stands in.
    errno = 0;
    std::ifstream file(value, std::ios::binary);
    if (!file) {
        why = "cannot read '" + value + "': " + std::strerror(errno ? errno : ENOENT);
        return false;
    }
    return true;
}

// A recording to replay: readable, and naming the seed its run began with.
bool setRecording(std::string& field, const std::string& value, std::string& why) {
    if (!setReadableFile(field, value, why)) return false;
    std::ifstream file(value, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    RecordingHeader header;
    if (TouchScript::readHeader(text.str(), header)) return true;
    why = "'" + value + "' is not a recording: " + header.error;
    return false;
}

const std::map<std::string, ValueSetter>& valueOptions() {
    static const std::map<std::string, ValueSetter> table = {
        {"--frames",
         [](Options& o, const std::string& v, std::string&) {
             long n = 0;
             // The upper bound keeps the cast to int lossless, and the lower one rejects 0, which
             // in Options means no limit.
             if (!parseInteger(v, 1, 1000000000L, n)) return false;
             o.frames = int(n);
             return true;
         }},
        {"--seed",
         [](Options& o, const std::string& v, std::string&) {
             if (!parseInteger(v, LONG_MIN, LONG_MAX, o.seed)) return false;
             // Tells a given seed of 0 from none at all.
             o.hasSeed = true;
             return true;
         }},
        {"--save-dir", [](Options& o, const std::string& v, std::string&) { return setPath(o.saveDir, v); }},
        {"--content",
         [](Options& o, const std::string& v, std::string&) { return setPath(o.contentDir, v); }},
        {"--screenshot",
         [](Options& o, const std::string& v, std::string&) { return setPath(o.screenshot, v); }},
        {"--touch-script", [](Options& o, const std::string& v,
                              std::string& why) { return setReadableFile(o.touchScript, v, why); }},
        {"--record", [](Options& o, const std::string& v, std::string&) { return setPath(o.record, v); }},
        {"--replay",
         [](Options& o, const std::string& v, std::string& why) { return setRecording(o.replay, v, why); }},
        {"--window", [](Options& o, const std::string& v,
                        std::string&) { return parseWindowSize(v, o.windowWidth, o.windowHeight); }},
    };
    return table;
}

} // namespace

OptionsResult parseOptions(const std::vector<std::string>& args) {
    OptionsResult result;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Matches the whole argument, so '--frames=5' is unknown; the value has to be the next
        // argument.
        if (const auto flag = flags().find(arg); flag != flags().end()) {
            flag->second(result.options);
            continue;
        }
        const auto option = valueOptions().find(arg);
        if (option == valueOptions().end()) {
            result.error = "unknown option '" + arg + "'";
            return result;
        }
        if (i + 1 >= args.size()) {
            result.error = "option " + arg + " needs a value";
            return result;
        }
        // The next argument is taken as it is, even when it looks like an option: '--record
        // --mute' sets the record path to '--mute'. A repeated option overwrites the earlier
        // value.
        const std::string& value = args[++i];
        std::string why;
        if (!option->second(result.options, value, why)) {
            // A setter that left no reason gets the general message: '--frames 0' gives "bad value
            // '0' for --frames".
            result.error = why.empty() ? "bad value '" + value + "' for " + arg : arg + ": " + why;
            return result;
        }
    }
    result.ok = true;
    return result;
}

bool parseCommandLine(const char* program, int argc, char** argv, Options& options, int& exitStatus) {
    OptionsResult parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    // A content folder that is not there would leave the game on an empty loading screen.
    std::error_code error;
    if (parsed.ok && !parsed.options.contentDir.empty() &&
        !std::filesystem::is_directory(parsed.options.contentDir, error)) {
        parsed.ok = false;
        parsed.error = "--content: '" + parsed.options.contentDir + "' is not a directory";
    }
    if (!parsed.ok) {
        std::fprintf(stderr, "%s: %s\n%s", program, parsed.error.c_str(), usageText().c_str());
        exitStatus = 2;
        return false;
    }
    // Tested after the errors, so --help next to a wrong option still ends with status 2.
    if (parsed.options.help) {
        std::printf("%s", usageText().c_str());
        exitStatus = 0;
        return false;
    }
    options = parsed.options;
    return true;
}

// Written by hand apart from the two tables; an option added there needs its line here too.
std::string usageText() {
    return "usage: broomstorm [options]\n"
           "  --headless           no window: offscreen video with real GL, dummy audio\n"
           "  --frames N           quit after N frames (logic steps of 1/60 s)\n"
           "  --fixed-step         every frame advances exactly 1/60 s, as fast as the machine allows\n"
           "  --seed N             seed the random generator with N instead of the clock\n"
           "  --save-dir DIR       the writable directory (default $XDG_DATA_HOME/broomstorm/)\n"
           "  --content DIR        the content root (default: the built or installed content)\n"
           "  --screenshot FILE    after the last frame, write the 480 x 857 canvas as a PNG\n"
           "  --touch-script FILE  replay touches: lines 'FRAME ID PHASE X Y', PHASE one of\n"
           "                       down, move, up, cancel; X and Y in canvas units\n"
           "  --gallery            the content viewer instead of the game\n"
           "  --stats              at exit print one line 'stats: key=value ...' (the game adds\n"
           "                       state=HEX, a hash of the run's state at the last step)\n"
           "  --texture-report     at exit list every texture drawn with the largest scale it\n"
           "                       was drawn at, and those drawn at less than half their size\n"
           "  --window WxH         window size in pixels (default 480x857)\n"
           "  --mute               music off\n"
           "  --autoplay[=SKILL]   the built-in player plays, run after run; SKILL novice,\n"
           "                       average (default) or expert\n"
           "  --logic-only         headless, and no frame is drawn but the one --screenshot writes\n"
           "  --record FILE        write every input as a touch script, '# seed N' first\n"
           "  --replay FILE        replay a recording exactly: its seed, its touches, fixed steps\n"
           "  --help               this text\n";
}
