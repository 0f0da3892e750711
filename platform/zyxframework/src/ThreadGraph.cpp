/*
 * Runs interdependent jobs on a pool of threads that lives for one run and includes the caller's,
 * returning once each job has either run or been given up. A job's id is its index in the order of
 * adding, so a job must be added after those it depends on. The states of a run are locals guarded
 * by one mutex, which is released only while a job runs. Workers take the first waiting job whose
 * dependencies are done, and sleep when there is none. After a failure, an exception or a noticed
 * cancellation, running jobs finish but waiting ones never start.
 */
#include "ZyxFramework/ThreadGraph.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "ZyxFramework/Logging.h"

namespace Zyx {

unsigned UsableProcessorCount()
{
    // An affinity mask may allow this thread fewer processors than the machine has.
    // hardware_concurrency may return 0, hence the floor of 1.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return unsigned(CPU_COUNT(&allowed));
    return std::max(1u, std::thread::hardware_concurrency());
}

void Progress::SetFraction(double fraction)
{
    m_fraction.store(std::clamp(fraction, 0.0, 1.0));
}

struct ThreadGraph::Impl {
    struct Node {
        Job job;
        std::vector<int> dependencies;
        std::string name;
    };
    std::vector<Node> nodes;
    // 0 lets Run take one thread per usable processor.
    unsigned maximumThreads = 0;
};

ThreadGraph::ThreadGraph() : m_impl(new Impl) {}
ThreadGraph::~ThreadGraph() = default;

int ThreadGraph::AddJob(Job job, const std::vector<int>& dependencies, const std::string& name)
{
    const int id = static_cast<int>(m_impl->nodes.size());
    std::vector<int> deps;
    for (int d : dependencies) {
        // Other ids are dropped silently, and the job does not wait for them.
        if (d >= 0 && d < id)  // only earlier jobs: the graph stays acyclic
            deps.push_back(d);
    }
    m_impl->nodes.push_back({std::move(job), std::move(deps), name});
    return id;
}

unsigned ThreadGraph::Count() const
{
    return static_cast<unsigned>(m_impl->nodes.size());
}

void ThreadGraph::Clear()
{
    m_impl->nodes.clear();
}

void ThreadGraph::SetMaximumThreads(unsigned threads)
{
    m_impl->maximumThreads = threads;
}

bool ThreadGraph::Run(Progress* progress, const std::string& name)
{
    const size_t n = m_impl->nodes.size();
    if (n == 0)
        return !(progress && progress->IsCancelled());

    enum State { kWaiting, kRunning, kDone, kFailed };
    std::vector<State> state(n, kWaiting);
    std::mutex mutex;
    std::condition_variable changed;
    // Counts jobs given up as well as jobs run, so reaching n ends the run.
    size_t finished = 0;
    bool failed = false;

    auto ready = [&](size_t i) {
        for (int d : m_impl->nodes[i].dependencies) {
            if (state[static_cast<size_t>(d)] != kDone)
                return false;
        }
        return true;
    };
    auto blocked = [&](size_t i) {
        for (int d : m_impl->nodes[i].dependencies) {
            if (state[static_cast<size_t>(d)] == kFailed)
                return true;
        }
        return false;
    };

    auto worker = [&]() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            if (finished == n)
                return;
            // Cancellation is noticed only between jobs; a long job has to poll progress itself to
            // stop sooner.
            if (progress && progress->IsCancelled())
                failed = true;
            size_t pick = n;
            for (size_t i = 0; i < n; ++i) {
                if (state[i] != kWaiting)
                    continue;
                if (failed || blocked(i)) {
                    state[i] = kFailed;  // never runs
                    ++finished;
                    failed = true;
                    changed.notify_all();
                    continue;
                }
                if (ready(i)) {
                    pick = i;
                    break;
                }
            }
            if (finished == n) {
                changed.notify_all();
                return;
            }
            if (pick == n) {
                // Some job is still running here: otherwise the lowest waiting one would be ready,
                // as its dependencies come before it. The lock is held from the scan into the
                // wait, so that job's notification cannot be missed.
                changed.wait(lock);
                continue;
            }
            state[pick] = kRunning;
            lock.unlock();
            bool ok = false;
            try {
                // An empty job counts as done. An exception leaving a pool thread would terminate
                // the process, so both handlers turn it into a failure.
                ok = m_impl->nodes[pick].job ? m_impl->nodes[pick].job(progress) : true;
            } catch (const std::exception& e) {
                Log("ThreadGraph", kLogLevelError, "%s: job '%s' threw: %s", name.c_str(),
                    m_impl->nodes[pick].name.c_str(), e.what());
            } catch (...) {
                Log("ThreadGraph", kLogLevelError, "%s: job '%s' threw", name.c_str(),
                    m_impl->nodes[pick].name.c_str());
            }
            lock.lock();
            state[pick] = ok ? kDone : kFailed;
            if (!ok)
                failed = true;
            ++finished;
            if (progress && !failed)
                progress->SetFraction(static_cast<double>(finished) / static_cast<double>(n));
            changed.notify_all();
        }
    };

    unsigned threads = m_impl->maximumThreads ? m_impl->maximumThreads : UsableProcessorCount();
    // The caller works too: 3 jobs on 8 processors start 2 threads.
    threads = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(n)));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool)
        t.join();
    return !failed && !(progress && progress->IsCancelled());
}

} // namespace Zyx
