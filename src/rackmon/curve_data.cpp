// Columns, thinning, cursor and CSV of the trend and average charts.
#include "rackmon/curve_data.h"

#include <algorithm>
#include <ctime>

#include <fmt/format.h>

namespace rz {
namespace {

// Returns the index of the first time not before `time`, or times.size() when all are earlier. It
// relies on times being sorted oldest first, as MakeCurveData keeps them.
size_t FirstAtOrAfter(const std::vector<int64_t>& times, int64_t time) {
  return static_cast<size_t>(std::lower_bound(times.begin(), times.end(), time) - times.begin());
}

// Returns the index of the first time strictly after `time`. Paired with FirstAtOrAfter it bounds
// the closed span [from, to]: for times {10, 20, 30}, with from 20 and to 20, the two give 1 and
// 2, which is one record.
size_t FirstAfter(const std::vector<int64_t>& times, int64_t time) {
  return static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
}

}  // namespace

CurveData MakeCurveData(const StorageContents& contents) {
  CurveData data;
  // The marker alone decides whether minimum and maximum are filled; without averages they stay
  // empty, and CurveCsv reads them only when averages is set.
  data.averages = contents.marker == kAvgMarker;
  for (const ChartValue& value : ChartValues(contents.header)) {
    CurveColumn column;
    column.value = value;
    data.columns.push_back(std::move(column));
  }
  data.times.reserve(contents.records.size());
  for (CurveColumn& column : data.columns) column.level.reserve(contents.records.size());
  for (const StorageContents::Record& record : contents.records) {
    data.times.push_back(record.time);
    for (size_t c = 0; c < data.columns.size(); ++c) {
      CurveColumn& column = data.columns[c];
      if (!data.averages) {
        // A record with fewer values than the header has columns gets 0.0 in the missing ones, so
        // each level keeps one entry per time.
        column.level.push_back(c < record.values.size() ? record.values[c] : 0.0);
        continue;
      }
      const AverageOfValue average = c < record.averages.size() ? record.averages[c]
                                                                : AverageOfValue{};
      // A count of zero would divide by zero, so the minimum stands in. For example, sum 12 with
      // count 4 gives 3.
      column.level.push_back(average.count > 0 ? average.sum / average.count
                                               : average.minimum);
      column.minimum.push_back(average.minimum);
      column.maximum.push_back(average.maximum);
    }
  }
  return data;
}

std::vector<size_t> PointsToDraw(const CurveData& data, size_t column, int64_t from,
                                 int64_t to, int buckets) {
  const size_t first = FirstAtOrAfter(data.times, from);
  const size_t end = FirstAfter(data.times, to);
  std::vector<size_t> indices;
  if (first >= end) return indices;
  const size_t count = end - first;
  // With few records, such as 150 in 100 buckets, thinning would save little, so every index is
  // returned; buckets of 0 or less also mean no thinning.
  if (buckets <= 0 || count <= 2 * static_cast<size_t>(buckets)) {
    for (size_t i = first; i < end; ++i) indices.push_back(i);
    return indices;
  }
  const std::vector<double>& level = data.columns[column].level;
  for (int b = 0; b < buckets; ++b) {
    // Integer division spreads the records as evenly as it can: 10 records in 4 buckets start at
    // first+0, 2, 5 and 7, giving buckets of 2, 3, 2 and 3.
    const size_t begin = first + count * static_cast<size_t>(b) / static_cast<size_t>(buckets);
    const size_t stop = first + count * static_cast<size_t>(b + 1) / static_cast<size_t>(buckets);
    // On an empty range minmax_element would return stop, an index outside the bucket.
    if (begin >= stop) continue;
    const auto [low, high] =
        std::minmax_element(level.begin() + static_cast<std::ptrdiff_t>(begin),
                            level.begin() + static_cast<std::ptrdiff_t>(stop));
    // The four picks may coincide, for instance when the lowest is also the first. Sorting puts
    // them in time order, and the check below drops repeats, so a bucket gives two to four
    // indices.
    size_t picks[4] = {begin, static_cast<size_t>(low - level.begin()),
                       static_cast<size_t>(high - level.begin()), stop - 1};
    std::sort(std::begin(picks), std::end(picks));
    for (size_t pick : picks)
      if (indices.empty() || indices.back() != pick) indices.push_back(pick);
  }
  return indices;
}

size_t NearestRecord(const CurveData& data, int64_t time) {
  const size_t after = FirstAtOrAfter(data.times, time);
  // Before the first record the first is nearest, and past the last the last is. Empty times would
  // make size() - 1 wrap around, hence the precondition.
  if (after == 0) return 0;
  if (after >= data.times.size()) return data.times.size() - 1;
  // Ties go to the earlier record: with times 10 and 20, time 15 picks the index of 10.
  return time - data.times[after - 1] <= data.times[after] - time ? after - 1 : after;
}

std::string LocalTimeText(int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm local{};
  // localtime_r uses the process's time zone. tm_year counts from 1900 and tm_mon from 0, hence
  // the additions below.
  localtime_r(&time, &local);
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", local.tm_year + 1900,
                     local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                     local.tm_sec);
}

std::string CurveCsv(const CurveData& data, const std::vector<size_t>& chosen, int64_t from,
                     int64_t to) {
  // The header names one field per level, plus min and max for averages, in the same order as the
  // data lines below.
  std::string csv = "time";
  for (size_t c : chosen) {
    const std::string& tag = data.columns[c].value.tag;
    csv += ";" + tag;
    if (data.averages) csv += fmt::format(";{} min;{} max", tag, tag);
  }
  csv += "\n";
  for (size_t i = FirstAtOrAfter(data.times, from); i < FirstAfter(data.times, to); ++i) {
    csv += LocalTimeText(data.times[i]);
    for (size_t c : chosen) {
      const CurveColumn& column = data.columns[c];
      // {:g} gives up to six significant digits with no trailing zeros, e.g. 3.5 rather than
      // 3.500000.
      csv += fmt::format(";{:g}", column.level[i]);
      if (data.averages) csv += fmt::format(";{:g};{:g}", column.minimum[i], column.maximum[i]);
    }
    csv += "\n";
  }
  return csv;
}

}  // namespace rz
