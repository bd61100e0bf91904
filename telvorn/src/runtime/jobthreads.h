// Jobs numbered 0 .. Count - 1 run on a few threads of their own:
//
//     RunJobs(threads, count, [&](int64_t i) { make(i); });
//
// The calling thread is one of them; each thread takes the next number
// until none is left and then ends, and RunJobs returns when all jobs have
// run. No thread waits for work: between two calls no thread is left
// spinning on a processor that the calling thread or another program needs
// (as the waiting threads of a parallel region would). A job must not throw.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

namespace telvorn {

template <class TJob>
void RunJobs(int Threads, int64_t Count, const TJob& Job)
{
    std::atomic<int64_t> next{0};
    const auto work = [&] {
        for (int64_t i = next++; i < Count; i = next++) Job(i);
    };
    const int64_t helpers = std::min<int64_t>(Threads, Count) - 1;
    std::vector<std::jthread> threads;
    try {
        for (int64_t t = 0; t < helpers; ++t) threads.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer threads: the jobs run on those there are.
    }
    work();
}

}  // namespace telvorn
