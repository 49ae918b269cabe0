#pragma once
// Decodes pictures on worker threads, several at once, so that loading content does not hold up the frame
// loop. A job is queued with the encoded bytes and decoded to RGBA8 (premultiplied when asked) by the first
// free worker; whoever needs the pixels before then takes the job and decodes it on its own thread rather
// than wait behind the queue. The workers touch nothing but the job: textures, GL and the log stay on the
// main thread (Texture2D uploads what the jobs give). Without threads (the browser) queued jobs are decoded
// when their pixels are needed, or a few each frame through decodeQueued. A job can also wait for a late
// file (LateFiles): it is queued once the file has arrived.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace plat {

class ImageLoader {
public:
    struct Job;
    using Ticket = std::shared_ptr<Job>;

    // The process-wide loader; its workers start with the first job and stop when the process exits.
    static ImageLoader& getInstance();
    ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // Queues the bytes of one picture; `name` is for the caller's messages.
    Ticket decode(std::vector<uint8_t> bytes, const std::string& name, bool premultiply);
    // A job for a late picture that is not there yet (content-relative path): it waits until the late files
    // arrive, then is queued like any other; if they never come, or come without it, it fails with a log
    // line.
    Ticket decodeWhenArrived(const std::string& path, bool premultiply);
    // True once the job's pixels (or its failure) are there.
    static bool isDone(const Ticket& ticket);
    // True while the job waits for its late file.
    static bool isWaiting(const Ticket& ticket);
    // The job's result, decoding it here first if no worker has begun it yet; false and the reason in
    // `error` when the bytes were not a picture.
    bool take(const Ticket& ticket, int& width, int& height, std::vector<uint8_t>& rgba, std::string& error);
    // Moves a queued job to the front, for a picture wanted soon.
    void expedite(const Ticket& ticket);
    // Jobs queued or being decoded.
    size_t pending() const;
    // Where there are no worker threads: decodes queued jobs for about `budgetMs` (at least one), and
    // answers how many; with workers it leaves them to the workers and answers 0.
    int decodeQueued(double budgetMs);

private:
    ImageLoader();
    void startWorkers();
    void work();
    static void run(Job& job);
    // The late files arrived (or not): the jobs waiting for them are queued, or fail.
    void lateFilesFinished(bool arrived);

    mutable std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable finished_;
    std::deque<Ticket> queue_;
    std::vector<std::thread> workers_;
    std::vector<std::weak_ptr<Job>> waiting_;
    size_t running_ = 0;
    bool stopping_ = false;
};

// Width and height from the header of a PNG, without decoding it; false for other or broken data.
bool readPngSize(const uint8_t* data, size_t size, int& width, int& height);

} // namespace plat
