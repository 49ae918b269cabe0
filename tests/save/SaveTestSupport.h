#pragma once
// Helpers of the save tests: a fresh writable directory per test, captured log lines, direct database reads.

#include "FileContents.h"
#include "LogCapture.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace savetest {

// Points the writable directory at a new empty folder for the test and removes it afterwards.
class SaveDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string savePath() const { return dir + "VkSave"; }
    std::string dir;

private:
    std::optional<ScratchDir> scratch_;
};

// The rows of table "event" read straight from the file (rolling back a save cut short, as any open does);
// empty when it cannot be read.
std::map<int, int> readEventTable(const std::string& path);

// Writes a save file as an older or damaged game might have left it: the table made by `createSql`, then each
// (id, value) pair, whole numbers as integers and anything else as text.
void writeEventTable(const std::string& path, const std::string& createSql,
                     const std::vector<std::pair<std::string, std::string>>& rows);

// Runs `body` in a forked child (as the nobody account when `unprivileged` and we are root, so that folder
// permissions apply); what it returns is the failure, empty when all went well.
std::string inChild(const std::function<std::string()>& body, bool unprivileged = false);

} // namespace savetest
