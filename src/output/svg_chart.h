#ifndef DURVO_OUTPUT_SVG_CHART_H_
#define DURVO_OUTPUT_SVG_CHART_H_

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace durvo {

// Figures turned into SVG pictures for the page: horizontal bars and a
// heat map. Each picture carries a title and a description that give its
// figures as text, for a reader who does not see it. Every text handed in
// is escaped already; every picture is well-formed XML on its own.

// A linear scale from 0 to a round value at or above the largest one, with
// round steps between: the one place where a chart's figures become
// lengths.
class LinearScale {
 public:
  LinearScale(double largest, double length);

  double max() const { return max_; }
  double Map(double value) const {
    return max_ > 0 ? value / max_ * length_ : 0;
  }
  // The values of the ticks, from 0 to max().
  std::vector<double> Ticks() const;

 private:
  double step_ = 1;
  double max_ = 1;
  double length_;
};

struct Bar {
  std::string label;       // escaped
  double value = 0;        // what the bar's length shows
  std::string value_text;  // escaped, beside the bar
  // A row that marks a break between the bars around it (months without a
  // call): no bar, `label` written across the row instead.
  bool gap = false;
};

struct ChartText {
  std::string id;          // unique on the page, for the labels' references
  std::string title;       // escaped
  std::string value_axis;  // escaped: what the bars measure, with its unit
  std::string label_axis;  // escaped: what the rows are
};

// One bar per row, labels on the left, lengths by a scale shared by all.
std::string HorizontalBars(const ChartText& text, std::span<const Bar> bars);

// Counts by weekday (rows, Monday first) and hour (columns, 0 to 23), the
// cells shaded by their count. `window_starts` are the hours at which a
// tariff window begins, on working days and at weekends, drawn as lines.
struct WeekHourMap {
  std::array<std::array<std::int64_t, 24>, 7> counts{};
  std::vector<unsigned> working_day_starts;
  std::vector<unsigned> weekend_starts;
};
std::string HeatMap(const ChartText& text, const WeekHourMap& map);

}  // namespace durvo

#endif  // DURVO_OUTPUT_SVG_CHART_H_
