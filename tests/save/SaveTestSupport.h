#pragma once
// Helpers of the save tests: a fresh writable directory per test, captured log lines, direct database reads.

#include <gtest/gtest.h>

#include <map>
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
};

// The rows of table "event" read straight from the file (rolling back a save cut short, as any open does);
// empty when it cannot be read.
std::map<int, int> readEventTable(const std::string& path);
std::vector<uint8_t> fileBytes(const std::string& path);

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> lines;
};

} // namespace savetest
