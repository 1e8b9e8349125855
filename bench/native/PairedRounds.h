#pragma once
// A contender and its baseline timed in turns, round by round, which of the two goes first
// alternating: a machine that speeds up or slows down during the run moves both alike. The
// figure is the ratio of their medians, printed beside its goal, and a missed goal says so.
// Plain C++ and the standard clock, so the native build and the shipped Windows build under
// Wine time the same way.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace brisvane::bench {

struct PairedResult {
  double contenderMs = 0;
  double baselineMs = 0;
  double ratio = 0;      // of the medians
  double lowRatio = 0;   // the spread: the lowest and highest ratio of one round
  double highRatio = 0;
};

template <typename Body>
double Milliseconds(Body& body) {
  const auto start = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

template <typename Contender, typename Baseline>
PairedResult TimeInTurns(int rounds, Contender contender, Baseline baseline) {
  contender();  // the first run of each warms the caches and the file system
  baseline();
  std::vector<double> contenderMs, baselineMs, ratios;
  for (int round = 0; round < rounds; ++round) {
    double c = 0;
    double b = 0;
    if (round % 2 == 0) {
      c = Milliseconds(contender);
      b = Milliseconds(baseline);
    } else {
      b = Milliseconds(baseline);
      c = Milliseconds(contender);
    }
    contenderMs.push_back(c);
    baselineMs.push_back(b);
    ratios.push_back(b > 0 ? c / b : 0);
  }
  PairedResult result;
  result.contenderMs = Median(contenderMs);
  result.baselineMs = Median(baselineMs);
  result.ratio = result.baselineMs > 0 ? result.contenderMs / result.baselineMs : 0;
  result.lowRatio = *std::min_element(ratios.begin(), ratios.end());
  result.highRatio = *std::max_element(ratios.begin(), ratios.end());
  return result;
}

// One line: what was timed, both medians, the ratio and its spread, the goal, met or MISSED.
inline bool PrintAgainstGoal(const char* contender, const char* baseline, const PairedResult& result, double goal) {
  const bool met = result.ratio <= goal;
  std::printf("%s: %.2f ms, %s %.2f ms: ratio %.2fx (rounds %.2f-%.2fx), goal at most %.2fx: %s\n", contender,
              result.contenderMs, baseline, result.baselineMs, result.ratio, result.lowRatio, result.highRatio, goal,
              met ? "met" : "MISSED");
  std::fflush(stdout);
  return met;
}

}  // namespace brisvane::bench
