// Jobs numbered 0 .. Count - 1 run on a few threads of their own:
//
//     RunJobs(threads, count, [&](int64_t i) { make(i); });
//
// The calling thread is one of them; each thread takes the next number
// until none is left and then ends, and RunJobs returns when all jobs have
// run. No thread waits for work: between two calls no thread is left
// spinning on a processor that the calling thread or another program needs
// (as the waiting threads of a parallel region would). A job must not throw.
//
// Jobs can also be started ahead on helpers alone while the calling thread
// does something else, and finished later with the calling thread's help:
//
//     TJobsAhead ahead(threads - 1, count, job);   // helpers start at once
//     write_what_was_made_before();
//     ahead.Finish();   // the caller takes what is left; all jobs have run
//
// Cancel instead lets the jobs already taken end and skips the rest; the
// destructor cancels a run not finished. The job must outlive the run.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

namespace telvorn {

class TJobsAhead {
public:
    TJobsAhead(int Helpers, int64_t Count, std::function<void(int64_t)> Job)
        : FCount(Count), FJob(std::move(Job))
    {
        const int64_t helpers = std::min<int64_t>(Helpers, Count);
        try {
            for (int64_t t = 0; t < helpers; ++t) FThreads.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            // Fewer threads: the jobs run on those there are.
        }
    }
    TJobsAhead(const TJobsAhead&) = delete;
    TJobsAhead& operator=(const TJobsAhead&) = delete;
    ~TJobsAhead() { Cancel(); }

    // Runs the jobs not yet taken on the calling thread too and returns when
    // every job has run.
    void Finish()
    {
        Work();
        FThreads.clear();
    }
    // Takes no more jobs and returns when those taken have run.
    void Cancel()
    {
        FNext = FCount;
        FThreads.clear();
    }

private:
    void Work()
    {
        for (int64_t i = FNext++; i < FCount; i = FNext++) FJob(i);
    }

    std::atomic<int64_t> FNext{0};
    const int64_t FCount;
    const std::function<void(int64_t)> FJob;
    std::vector<std::jthread> FThreads;  // last: they end before the rest goes
};

template <class TJob>
void RunJobs(int Threads, int64_t Count, const TJob& Job)
{
    TJobsAhead run(std::min<int64_t>(Threads, Count) - 1, Count, [&Job](int64_t i) { Job(i); });
    run.Finish();
}

}  // namespace telvorn
