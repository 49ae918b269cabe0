// save() of 30 keys in one transaction against the same statements run one by one without it, side by side.

#include "save/DataUtil.h"
#include "save/VkEventSaver.h"

#include "plat/FileUtils.h"
#include "plat/Log.h"
#include "plat/Ref.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace {

constexpr int kKeys = 30;

void fillStore(int round) {
    VkEventSaver* store = VkEventSaver::getInstance();
    for (int key = 1; key <= kKeys; ++key)
        store->setEventValue(key * 7, round + key);
}

void BM_SaveWithTransaction(benchmark::State& state) {
    VkEventSaver::getInstance()->load();
    int round = 0;
    for (auto _ : state) {
        fillStore(++round);
        if (VkEventSaver::getInstance()->save() != 0) state.SkipWithError("save failed");
    }
    plat::AutoreleasePool::getInstance().drain();
}
BENCHMARK(BM_SaveWithTransaction)->Unit(benchmark::kMillisecond);

// The save of the record table with its statements exactly, but each one committed on its own.
void BM_SaveStatementByStatement(benchmark::State& state) {
    VkEventSaver::getInstance()->load();
    SqlUser* table = VkEventSaver::getInstance()->getTable();
    int round = 0;
    for (auto _ : state) {
        fillStore(++round);
        if (!table->open()) state.SkipWithError("open failed");
        for (const auto& [id, row] : table->getRows()) {
            if (DataUtil::idIsExist(table->getTableName(), id))
                DataUtil::updateData(table->updateStatement(id, row));
            else
                DataUtil::insertData(table->insertStatement(id, row));
        }
        table->close();
    }
    plat::AutoreleasePool::getInstance().drain();
}
BENCHMARK(BM_SaveStatementByStatement)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's mean time per save so the two can be set side by side at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.iterations > 0)
                seconds[run.benchmark_name()] = run.real_accumulated_time / run.iterations;
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char** argv) {
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("broom_bench_save_" + std::to_string(getpid()))).string();
    plat::FileUtils::getInstance().setWritablePath(dir);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double together = reporter.seconds["BM_SaveWithTransaction"];
    const double apart = reporter.seconds["BM_SaveStatementByStatement"];
    if (together > 0 && apart > 0)
        std::printf(
            "save of %d keys: one transaction %.3f ms, statement by statement %.3f ms, %.1f times faster\n",
            kKeys, together * 1000, apart * 1000, apart / together);
    std::filesystem::remove_all(dir);
    benchmark::Shutdown();
    return 0;
}
