#pragma once
// Running a set of dependent jobs on worker threads, with progress and cancellation.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zyx {

// The processors this process may run on: its CPU affinity, as a container or taskset sets it (at least 1).
unsigned UsableProcessorCount();

// Progress of a long operation; thread-safe. The fraction runs 0..1.
class Progress {
public:
    Progress() = default;
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void SetFraction(double fraction);
    double GetFraction() const { return m_fraction.load(); }
    void Cancel() { m_cancelled.store(true); }
    bool IsCancelled() const { return m_cancelled.load(); }
    void Reset()
    {
        m_fraction.store(0.0);
        m_cancelled.store(false);
    }

private:
    std::atomic<double> m_fraction{0.0};
    std::atomic<bool> m_cancelled{false};
};

// A graph of jobs: a job runs after all jobs it depends on have finished successfully.
class ThreadGraph {
public:
    typedef std::function<bool(Progress* progress)> Job;  // false: failed, dependants do not run

    ThreadGraph();
    ~ThreadGraph();
    ThreadGraph(const ThreadGraph&) = delete;
    ThreadGraph& operator=(const ThreadGraph&) = delete;

    // Adds a job and returns its id; dependencies are ids of jobs added before.
    int AddJob(Job job, const std::vector<int>& dependencies = {}, const std::string& name = std::string());
    unsigned Count() const;
    void Clear();
    // Jobs run at most this many at a time (0: the processors the process may use).
    void SetMaximumThreads(unsigned threads);

    // Runs every job once; the progress fraction follows the finished jobs. True when every job ran
    // and succeeded and the progress was not cancelled. name only labels log lines.
    bool Run(Progress* progress, const std::string& name);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Zyx
