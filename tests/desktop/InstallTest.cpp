// The installed layout: `cmake --install` into a scratch prefix gives the program, its content, a valid
// desktop entry and AppStream file and the two icons, and the installed program runs from any directory on
// the content beside it.

#include "FileContents.h"
#include "ScratchDir.h"
#include "Shell.h"

#include "plat/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The desktop entry, the metainfo file and both icons share this base name, so one that is
// installed under another name fails the tests below.
const std::string kAppId = "org.broomstorm.Broomstorm";

// SetUp installs afresh before each test, so a test may delete installed files without spoiling
// the other.
class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_.emplace("broom_desktop_install", ScratchDir::Scope::Test);
        prefix_ = scratch_->path() / "prefix";
        const std::string log = (scratch_->path() / "install.log").string();
        // The single quotes keep a path with spaces in one piece. The status is stored rather than
        // checked here; each test asserts it first and prints the log, which holds both output
        // streams of the install.
        installStatus_ = shell("cmake --install '" BROOM_BINARY_DIR "' --prefix '" + prefix_.string() +
                               "' >'" + log + "' 2>&1");
        installLog_ = fileText(log);
    }
    // The installed game, started in `workDir`: its standard error.
    std::string runInstalled(const fs::path& workDir) const {
        const fs::path save = scratch_->path() / "save", err = scratch_->path() / "err.txt";
        fs::create_directories(workDir);
        // The program is named by its full path because the cd comes first and a relative one
        // would be looked up in workDir. The && makes a failed cd fail the whole command, and 30
        // frames bound the run. Each run overwrites err.txt, so the text returned is from this run
        // alone.
        const std::string command = "cd '" + workDir.string() + "' && '" +
                                    (prefix_ / "bin/broomstorm").string() +
                                    "' --headless --fixed-step --frames 30 --mute --save-dir '" +
                                    save.string() + "' >/dev/null 2>'" + err.string() + "' </dev/null";
        EXPECT_EQ(shell(command), 0);
        return fileText(err);
    }
    std::optional<ScratchDir> scratch_;
    fs::path prefix_;
    // Stays non-zero until the install has run, so an unset status cannot pass for success.
    int installStatus_ = -1;
    std::string installLog_;
};

TEST_F(InstallTest, ThePrefixHoldsProgramContentEntryMetadataAndIcons) {
    ASSERT_EQ(installStatus_, 0) << installLog_;
    EXPECT_TRUE(fs::is_regular_file(prefix_ / "bin/broomstorm"));
    EXPECT_TRUE(fs::is_regular_file(prefix_ / "share/broomstorm/content/r3/move.lua"));
    EXPECT_TRUE(fs::is_directory(prefix_ / "share/broomstorm/content/r2"));
    const fs::path entry = prefix_ / "share/applications" / (kAppId + ".desktop");
    const fs::path metainfo = prefix_ / "share/metainfo" / (kAppId + ".metainfo.xml");
    ASSERT_TRUE(fs::is_regular_file(entry));
    ASSERT_TRUE(fs::is_regular_file(metainfo));
    // One number gives both the directory and the expected pixels: 256 looks in 256x256/apps and
    // wants an image 256 wide and 256 high.
    for (const int size : {256, 64}) {
        const std::string side = std::to_string(size);
        const fs::path icon =
            prefix_ / "share/icons/hicolor" / (side + "x" + side) / "apps" / (kAppId + ".png");
        const std::string bytes = fileText(icon);
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        // Decoding proves the file is a real image, which its presence would not; without a
        // decoded image the size checks below would mean nothing.
        ASSERT_TRUE(plat::decodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), width,
                                      height, rgba))
            << icon;
        EXPECT_EQ(width, size);
        EXPECT_EQ(height, size);
    }
    // A missing validator fails the test instead of skipping the check, so a machine without the
    // tool cannot report success.
    if (haveTool("desktop-file-validate"))
        EXPECT_EQ(shell("desktop-file-validate '" + entry.string() + "'"), 0);
    else
        ADD_FAILURE()
            << "desktop-file-validate is missing (scripts/install-deps installs desktop-file-utils)";
    if (haveTool("appstreamcli"))
        EXPECT_EQ(shell("appstreamcli validate --no-net '" + metainfo.string() + "' >/dev/null"), 0);
    else
        ADD_FAILURE() << "appstreamcli is missing (scripts/install-deps installs appstream)";
}

TEST_F(InstallTest, TheInstalledGameFindsItsContentFromAnyDirectory) {
    ASSERT_EQ(installStatus_, 0) << installLog_;
    // The directory does not exist yet; runInstalled creates it. The scene line on standard error
    // is the sign that the content was found and loaded.
    EXPECT_NE(runInstalled(scratch_->path() / "elsewhere").find("scene: StartScene"), std::string::npos);
    // The content it reads is the installed one: without its scripts the game stays on the loading screen.
    fs::remove(prefix_ / "share/broomstorm/content/r3/move.lua");
    // The game must still exit with 0 here, since runInstalled expects that on every run; only the
    // scene line may be absent.
    EXPECT_EQ(runInstalled(fs::path("/")).find("scene: StartScene"), std::string::npos);
}

} // namespace
