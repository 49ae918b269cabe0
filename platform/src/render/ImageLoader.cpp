/*
 * Decodes pictures in the background and hands the pixels back through tickets, which are shared
 * pointers to a Job. decode() queues bytes at once, while decodeWhenArrived() parks a job until
 * the late files are finished and lateFilesFinished() reads its file and queues it. Worker threads
 * empty the queue, or decodeQueued() does so in slices where there are no threads, and take()
 * collects the result, decoding on the spot if the job is still queued. mutex_ guards the queue,
 * the waiting list and each job's state, but is released while a picture is being decoded.
 */
#include "plat/ImageLoader.h"

#include "plat/FileUtils.h"
#include "plat/LateFiles.h"
#include "plat/Log.h"
#include "plat/Texture2D.h"

#include <algorithm>
#include <chrono>

namespace plat {

namespace {
// The browser build runs without threads: there a picture is decoded when it is needed or in the time left
// over by a frame.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kWorkers = false;
#else
constexpr bool kWorkers = true;
#endif
} // namespace

// A job goes from Waiting or Queued to Running to Done, except that a missing late file takes it
// straight from Waiting to Done. State changes after the job is shared happen under mutex_. While
// it is Running, the thread that set that state works on the other fields without the lock, so
// nobody else may read them before Done.
struct ImageLoader::Job {
    enum class State { Waiting, Queued, Running, Done };
    std::vector<uint8_t> bytes;
    std::string name;
    std::string latePath; // the late file a waiting job reads once it has arrived
    bool premultiply = false;
    State state = State::Queued;
    bool ok = false;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::string error;
};

ImageLoader& ImageLoader::getInstance() {
    static ImageLoader loader;
    return loader;
}

ImageLoader::ImageLoader() = default;

// Jobs still queued are dropped undecoded, but a decode already under way is completed before its
// worker can be joined.
ImageLoader::~ImageLoader() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    queued_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

// Called with mutex_ held, so the new threads block in work() until the caller lets go of it.
void ImageLoader::startWorkers() {
    // One core is the main thread's; the decoders share the rest, a few at most.
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    // With 4 cores this gives 3 workers and with 16 it gives 6. An unknown core count, reported as
    // 0, is raised to 2 above and gives 1.
    const unsigned count = std::clamp(cores - 1, 1u, 6u);
    for (unsigned i = 0; i < count; ++i)
        workers_.emplace_back([this] { work(); });
}

ImageLoader::Ticket ImageLoader::decode(std::vector<uint8_t> bytes, const std::string& name,
                                        bool premultiply) {
    auto job = std::make_shared<Job>();
    job->bytes = std::move(bytes);
    job->name = name;
    job->premultiply = premultiply;
    {
        const std::lock_guard lock(mutex_);
        // Threads are created with the first job to be queued, so a program that decodes nothing
        // starts none.
        if (kWorkers && workers_.empty()) startWorkers();
        queue_.push_back(job);
    }
    queued_.notify_one();
    return job;
}

ImageLoader::Ticket ImageLoader::decodeWhenArrived(const std::string& path, bool premultiply) {
    auto job = std::make_shared<Job>();
    job->name = path;
    job->latePath = path;
    job->premultiply = premultiply;
    job->state = Job::State::Waiting;
    {
        const std::lock_guard lock(mutex_);
        // waiting_ keeps only a weak reference, so dropping the ticket cancels the job. It is
        // added before the callback is registered, and the lock is released by then, because
        // lateFilesFinished() takes the same mutex.
        waiting_.push_back(job);
    }
    // The first call after the late files are done handles every waiting job; the others find none.
    LateFiles::getInstance().whenFinished([this](bool arrived) { lateFilesFinished(arrived); });
    return job;
}

void ImageLoader::lateFilesFinished(bool arrived) {
    std::vector<std::weak_ptr<Job>> waiting;
    {
        const std::lock_guard lock(mutex_);
        // Taking the whole list in one swap means each job is handled by one call only, and the
        // files can be read without holding the lock.
        waiting.swap(waiting_);
    }
    bool queued = false;
    for (const std::weak_ptr<Job>& weak : waiting) {
        const Ticket job = weak.lock();
        if (!job) continue; // its texture is gone
        std::vector<uint8_t> bytes;
        const bool read = arrived && FileUtils::getInstance().readFile(job->latePath, bytes);
        const std::lock_guard lock(mutex_);
        if (read) {
            job->bytes = std::move(bytes);
            job->state = Job::State::Queued;
            if (kWorkers && workers_.empty()) startWorkers();
            queue_.push_back(job);
            queued = true;
        } else {
            job->ok = false;
            // No one needs waking here: take() returns at once for a Waiting job instead of
            // blocking on it.
            job->state = Job::State::Done;
            log("ImageLoader ~~ late picture (%s) is missing: it stays blank", job->latePath.c_str());
        }
    }
    if (queued) queued_.notify_all();
}

// For builds without workers: decodes queued jobs on the calling thread and returns how many it
// did. With workers it does nothing and returns 0.
int ImageLoader::decodeQueued(double budgetMs) {
    if (kWorkers) return 0;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    int decoded = 0;
    for (;;) {
        Ticket job;
        {
            const std::lock_guard lock(mutex_);
            if (queue_.empty()) break;
            // The budget is checked only between pictures, and not before the first, so even a
            // budget of 0 makes progress. With 8 ms and pictures of 5 ms each, the second starts
            // at 5 ms, ends at 10, and the call returns 2.
            if (decoded > 0 &&
                std::chrono::duration<double, std::milli>(Clock::now() - start).count() >= budgetMs)
                break;
            job = std::move(queue_.front());
            queue_.pop_front();
            job->state = Job::State::Running;
        }
        run(*job);
        const std::lock_guard lock(mutex_);
        job->state = Job::State::Done;
        ++decoded;
    }
    return decoded;
}

// Call it without mutex_ held, on a job already marked Running and out of the queue. It empties
// the encoded bytes, so a job can be run only once.
void ImageLoader::run(Job& job) {
    job.ok =
        decodeImageQuietly(job.bytes.data(), job.bytes.size(), job.width, job.height, job.rgba, job.error);
    if (job.ok && job.premultiply) premultiplyAlpha(job.rgba);
    job.bytes = {};
}

// The lock is held throughout except around run(), so picking a job and marking it Running is one
// step to other threads.
void ImageLoader::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Checked before the queue is touched, so shutting down does not wait for the backlog.
        if (stopping_) return;
        Ticket job = std::move(queue_.front());
        queue_.pop_front();
        job->state = Job::State::Running;
        // The job has left queue_, so this count keeps it visible to pending() until it is
        // decoded.
        ++running_;
        lock.unlock();
        run(*job);
        lock.lock();
        job->state = Job::State::Done;
        --running_;
        // Wakes all takers, since each may be waiting for a different ticket and checks its own
        // job's state.
        finished_.notify_all();
    }
}

// Never blocks on a decode. Done includes failure, which only take() tells apart; an empty ticket
// gives false.
bool ImageLoader::isDone(const Ticket& ticket) {
    const std::lock_guard lock(getInstance().mutex_);
    return ticket && ticket->state == Job::State::Done;
}

bool ImageLoader::isWaiting(const Ticket& ticket) {
    const std::lock_guard lock(getInstance().mutex_);
    return ticket && ticket->state == Job::State::Waiting;
}

// Blocks until the picture is decoded, except for an empty ticket or one whose late file is still
// awaited, which return false at once.
bool ImageLoader::take(const Ticket& ticket, int& width, int& height, std::vector<uint8_t>& rgba,
                       std::string& error) {
    if (!ticket) return false;
    std::unique_lock lock(mutex_);
    if (ticket->state == Job::State::Waiting) {
        error = "its late file has not arrived yet";
        return false;
    }
    if (ticket->state == Job::State::Queued) {
        // Needed now: decoded here instead of waiting for a worker to reach it.
        queue_.erase(std::find(queue_.begin(), queue_.end(), ticket));
        ticket->state = Job::State::Running;
        lock.unlock();
        run(*ticket);
        lock.lock();
        ticket->state = Job::State::Done;
    }
    // Passes at once for a job that is already Done, including one just decoded above.
    finished_.wait(lock, [&] { return ticket->state == Job::State::Done; });
    width = ticket->width;
    height = ticket->height;
    // The pixels are moved out, so a ticket yields them only once.
    rgba = std::move(ticket->rgba);
    error = ticket->error;
    return ticket->ok;
}

// Moves a queued job to the front so that it is decoded next. A ticket not in the queue, because
// it is waiting, running or done, is left as it is.
void ImageLoader::expedite(const Ticket& ticket) {
    const std::lock_guard lock(mutex_);
    const auto it = std::find(queue_.begin(), queue_.end(), ticket);
    if (it == queue_.end()) return;
    queue_.erase(it);
    queue_.push_front(ticket);
}

size_t ImageLoader::pending() const {
    const std::lock_guard lock(mutex_);
    // Jobs still waiting for a late file are not included.
    return queue_.size() + running_;
}

// Reads the size from the first 24 bytes without decoding: 8 of signature, then 4 each for length,
// type, width and height. When it returns false, width and height are left untouched.
bool readPngSize(const uint8_t* data, size_t size, int& width, int& height) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Signature, then the IHDR chunk: length, type, width and height as big-endian 32-bit numbers.
    if (!data || size < 24 || !std::equal(signature, signature + 8, data)) return false;
    if (data[12] != 'I' || data[13] != 'H' || data[14] != 'D' || data[15] != 'R') return false;
    // The bytes are widened to uint32_t first, as shifting a byte of 0x80 or more by 24 would
    // overflow an int. Bytes 00 00 02 80 give 2 * 256 + 128 = 640.
    const auto be32 = [data](size_t at) {
        return (uint32_t(data[at]) << 24) | (uint32_t(data[at + 1]) << 16) | (uint32_t(data[at + 2]) << 8) |
               uint32_t(data[at + 3]);
    };
    const uint32_t w = be32(16), h = be32(20);
    // Beyond this the pixels would not fit the sizes the decoder and GL take.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
    width = int(w);
    height = int(h);
    return true;
}

} // namespace plat
