// The trend and average charts' data, without Qt: the records of a storage
// file as one column per value, the points worth drawing in a span, the
// record nearest a time and the CSV of a span.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rackmon/chart_data.h"
#include "rackmon/storage_file.h"

namespace rz {

struct CurveColumn {
  ChartValue value;
  std::vector<double> level;    // the value (".dat") or the mean (".avg")
  std::vector<double> minimum;  // ".avg" only
  std::vector<double> maximum;  // ".avg" only
};

struct CurveData {
  bool averages = false;
  std::vector<int64_t> times;  // seconds since 1970, oldest first
  std::vector<CurveColumn> columns;
};

// The columns of the records read, oldest first. An average of no sample
// has no mean: it is drawn as its minimum.
CurveData MakeCurveData(const StorageContents& contents);

// Indices of the records of [from, to] worth drawing in `buckets` columns
// of pixels: every record when there are no more than twice as many, else
// per bucket the first, lowest, highest and last of `column`, in time
// order, so that no peak is lost to the thinning.
std::vector<size_t> PointsToDraw(const CurveData& data, size_t column, int64_t from,
                                 int64_t to, int buckets);

// The record whose time is nearest `time`; data.times must not be empty.
size_t NearestRecord(const CurveData& data, int64_t time);

// "time;<tag>..." then one line per record of [from, to] with the time in
// local time (yyyy-mm-dd hh:mm:ss) and the chosen columns; averages give
// mean, minimum and maximum of each ("<tag> min", "<tag> max").
std::string CurveCsv(const CurveData& data, const std::vector<size_t>& chosen, int64_t from,
                     int64_t to);

// Local time of `seconds` as yyyy-mm-dd hh:mm:ss.
std::string LocalTimeText(int64_t seconds);

}  // namespace rz
