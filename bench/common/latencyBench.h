#pragma once
// What the latency benchmarks over the view test window share: their options and the median of a
// series of runs.

#include <QStringList>

#include <algorithm>
#include <vector>

struct LatencyBenchOptions
{
    int runs = 7;
    QString keep; // where the generated photograph is kept between runs; empty: a temporary folder
    QString program; // the program a whole-program benchmark starts; empty: the one this build made
};

// "--runs N", "--keep PATH" and "--program PATH".
inline LatencyBenchOptions parseLatencyBenchOptions(const QStringList& args)
{
    LatencyBenchOptions options;
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--runs")
            options.runs = std::max(1, args[i + 1].toInt());
        if (args[i] == "--keep")
            options.keep = args[i + 1];
        if (args[i] == "--program")
            options.program = args[i + 1];
    }
    return options;
}

// -1 for an empty series, so a missing figure shows as such.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
