// A console reporter that also keeps each benchmark's wall time per
// iteration, so a benchmark program can print its ratios against its peer
// after the runs. Header-only; included by the benchmark programs.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qk::bench {

class RunTimesReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && r.iterations > 0)
        m_ns[r.benchmark_name()] =
            r.real_accumulated_time * 1e9 / static_cast<double>(r.iterations);
    ConsoleReporter::ReportRuns(runs);
  }

  // Nanoseconds per iteration of the named benchmark, if it ran.
  std::optional<double> Ns(const std::string& name) const {
    const auto it = m_ns.find(name);
    if (it == m_ns.end()) return std::nullopt;
    return it->second;
  }

 private:
  std::map<std::string, double> m_ns;
};

}  // namespace qk::bench
