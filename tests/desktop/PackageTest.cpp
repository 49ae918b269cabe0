// The Debian package: scripts/make-deb turns the build into a .deb whose dependencies come from the binary;
// lintian finds no error in it, and the game unpacked from it into a scratch root runs headless on the
// content it carries.

#include "FileContents.h"
#include "ScratchDir.h"
#include "Shell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Each stage feeds the next: build the package, read its fields, lint it, unpack it, run it. The
// stages that later ones depend on use ASSERT.
TEST(PackageTest, TheDebInstallsTheGameThatRunsFromItsOwnRoot) {
    ScratchDir scratch("broom_desktop_package", ScratchDir::Scope::Test);
    const fs::path out = scratch.path() / "out", log = scratch.path() / "make-deb.log";
    // This has to stop the test on failure, as the loop below throws if the output directory was
    // never made.
    ASSERT_EQ(shell("bash '" BROOM_SOURCE_DIR "/scripts/make-deb' '" BROOM_BINARY_DIR "' '" + out.string() +
                    "' >'" + log.string() + "' 2>&1"),
              0)
        << fileText(log);
    fs::path deb;
    // Other files in the directory are passed over; with several packages the last one visited
    // would be taken, and the visiting order is unspecified.
    for (const fs::directory_entry& entry : fs::directory_iterator(out))
        if (entry.path().extension() == ".deb") deb = entry.path();
    ASSERT_FALSE(deb.empty()) << fileText(log);
    // rfind from position 0 can match only at the very start, so this is a prefix test:
    // broomstorm_x.deb gives 0, libbroomstorm_x.deb gives npos.
    EXPECT_EQ(deb.filename().string().rfind("broomstorm_", 0), 0u) << deb;

    const fs::path control = scratch.path() / "control.txt";
    ASSERT_EQ(shell("dpkg-deb --field '" + deb.string() + "' Depends >'" + control.string() + "'"), 0);
    const std::string depends = fileText(control);
    // A substring search, so version limits and the order of the list do not matter.
    for (const char* library : {"libsdl2-2.0-0", "libsqlite3-0", "liblua5.1-0", "libtinyxml2"})
        EXPECT_NE(depends.find(library), std::string::npos) << depends;

    if (haveTool("lintian")) {
        const fs::path report = scratch.path() / "lintian.txt";
        // Only errors make the status non-zero; warnings go to the report and pass.
        EXPECT_EQ(shell("lintian --fail-on error '" + deb.string() + "' >'" + report.string() + "' 2>&1"), 0)
            << fileText(report);
    } else {
        ADD_FAILURE() << "lintian is missing (scripts/install-deps installs it)";
    }

    const fs::path root = scratch.path() / "root", save = scratch.path() / "save",
                   err = scratch.path() / "err.txt";
    // Plain extraction needs no root rights, runs no package scripts and installs no dependencies,
    // so the game below uses the libraries already on the machine.
    ASSERT_EQ(shell("dpkg-deb -x '" + deb.string() + "' '" + root.string() + "'"), 0);
    for (const char* file :
         {"usr/bin/broomstorm", "usr/share/broomstorm/content/r3/move.lua",
          "usr/share/applications/org.broomstorm.Broomstorm.desktop",
          "usr/share/metainfo/org.broomstorm.Broomstorm.metainfo.xml", "usr/share/doc/broomstorm/copyright"})
        EXPECT_TRUE(fs::is_regular_file(root / file)) << file;
    // Starting in the root directory keeps the game from finding content through the working
    // directory.
    EXPECT_EQ(shell("cd / && '" + (root / "usr/bin/broomstorm").string() +
                    "' --headless --fixed-step --frames 30 --mute --save-dir '" + save.string() +
                    "' >/dev/null 2>'" + err.string() + "' </dev/null"),
              0);
    EXPECT_NE(fileText(err).find("scene: StartScene"), std::string::npos) << fileText(err);
}

} // namespace
