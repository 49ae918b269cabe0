// What a save costs the frame that asks for it. Before: the whole transaction on the calling thread (the
// record table's own save, as the store did it). After: the event store's save, which copies the image to the
// writer thread. Each mode saves a battle's worth of keys once every few frames, like stock changes in a
// fight, and the run prints the latency the frame saw for both side by side, with a third mode that only
// copies the image, to show what the machine's own scheduling adds to any call. The Google Benchmark cases
// time one transaction against the same statements committed one by one.

#include "save/DataUtil.h"
#include "save/VkEventSaver.h"

#include "plat/FileUtils.h"
#include "plat/Log.h"
#include "plat/Ref.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kKeys = 30;

void fillStore(int round) {
    VkEventSaver* store = VkEventSaver::getInstance();
    for (int key = 1; key <= kKeys; ++key)
        store->setEventValue(key * 7, round + key);
}

void BM_SaveWithTransaction(benchmark::State& state) {
    VkEventSaver::getInstance()->load();
    SqlUser* table = VkEventSaver::getInstance()->getTable();
    int round = 0;
    for (auto _ : state) {
        fillStore(++round);
        if (table->save() != 0) state.SkipWithError("save failed");
    }
    plat::AutoreleasePool::getInstance().drain();
}
BENCHMARK(BM_SaveWithTransaction)->Unit(benchmark::kMillisecond);

// The record table's statements exactly, but each one committed on its own.
void BM_SaveStatementByStatement(benchmark::State& state) {
    VkEventSaver::getInstance()->load();
    SqlUser* table = VkEventSaver::getInstance()->getTable();
    int round = 0;
    for (auto _ : state) {
        fillStore(++round);
        const SqlSnapshot snapshot = table->snapshot();
        if (!table->open()) state.SkipWithError("open failed");
        for (const auto& [id, values] : snapshot.rows) {
            const SqlBinding value = SqlBinding::ofInteger(std::stoll(values[0]));
            if (DataUtil::idIsExist(snapshot.table, id))
                DataUtil::updateData(SqlUser::updateStatement(snapshot), {value, SqlBinding::ofInteger(id)});
            else
                DataUtil::insertData(SqlUser::insertStatement(snapshot), {SqlBinding::ofInteger(id), value});
        }
        table->close();
    }
    plat::AutoreleasePool::getInstance().drain();
}
BENCHMARK(BM_SaveStatementByStatement)->Unit(benchmark::kMillisecond);

struct Latency {
    double median = 0;
    double p99 = 0;
    double worst = 0;
};

// Saves `count` times, one save every `framesApart` frames of 1/60 s, and times each call as the frame sees
// it.
template <typename Save> Latency frameLatency(int count, int framesApart, Save save) {
    std::vector<double> ms;
    const auto frame = std::chrono::microseconds(16667) * framesApart;
    for (int i = 0; i < count; ++i) {
        fillStore(i);
        const auto begin = std::chrono::steady_clock::now();
        save();
        const auto end = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
        std::this_thread::sleep_until(begin + frame);
    }
    VkEventSaver::getInstance()->flush();
    plat::AutoreleasePool::getInstance().drain();
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)], ms.back()};
}

} // namespace

int main(int argc, char** argv) {
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("broom_bench_save_" + std::to_string(getpid()))).string();
    plat::FileUtils::getInstance().setWritablePath(dir);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    VkEventSaver* store = VkEventSaver::getInstance();
    store->load();
    constexpr int kSaves = 120;
    constexpr int kFramesApart = 3;
    const Latency before = frameLatency(kSaves, kFramesApart, [&] { store->getTable()->save(); });
    const Latency after = frameLatency(kSaves, kFramesApart, [&] { store->save(); });
    // The same copy of the image with no save at all: what the machine's own scheduling adds to any frame.
    const Latency copy =
        frameLatency(kSaves, kFramesApart, [&] { benchmark::DoNotOptimize(store->getTable()->snapshot()); });
    std::printf("save latency seen by the frame (%d saves of %d keys, one every %d frames):\n", kSaves, kKeys,
                kFramesApart);
    std::printf("save_frame: mode=on_frame median_ms=%.3f p99_ms=%.3f max_ms=%.3f\n", before.median,
                before.p99, before.worst);
    std::printf("save_frame: mode=writer_thread median_ms=%.4f p99_ms=%.4f max_ms=%.4f\n", after.median,
                after.p99, after.worst);
    std::printf("save_frame: mode=copy_only median_ms=%.4f p99_ms=%.4f max_ms=%.4f\n", copy.median, copy.p99,
                copy.worst);
    std::printf("save_frame: ratio_median=%.0f goal max_ms<=1 %s\n",
                before.median / std::max(after.median, 1e-6), after.worst <= 1.0 ? "met" : "missed");
    std::filesystem::remove_all(dir);
    benchmark::Shutdown();
    return 0;
}
