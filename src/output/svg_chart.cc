#include "output/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "output/html_text.h"

namespace durvo {
namespace {

constexpr std::array<const char*, 7> kWeekdays = {"Mo", "Di", "Mi", "Do",
                                                  "Fr", "Sa", "So"};

// A number as SVG wants it for a coordinate: short, and with a point.
std::string N(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  std::string shown = text;
  if (shown.ends_with(".0")) shown.resize(shown.size() - 2);
  return shown;
}

// A tick's value as a reader writes it: whole where it is whole.
std::string TickText(double value) {
  if (value == std::floor(value)) return N(value);
  return GermanAmount(value);
}

std::string Open(const ChartText& text, double width, double height) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + N(width) +
         " " + N(height) + "\" width=\"" + N(width) + "\" height=\"" +
         N(height) + "\" role=\"img\" aria-labelledby=\"" + text.id +
         "-title " + text.id + "-desc\" class=\"chart\">\n<title id=\"" +
         text.id + "-title\">" + text.title + "</title>\n";
}

}  // namespace

LinearScale::LinearScale(double largest, double length) : length_(length) {
  if (!(largest > 0)) return;  // also for NaN: an empty chart
  // A round step, so that about five ticks span the largest value.
  const double rough = largest / 5;
  const double power = std::pow(10, std::floor(std::log10(rough)));
  for (double factor : {1.0, 2.0, 5.0, 10.0}) {
    step_ = factor * power;
    if (step_ >= rough) break;
  }
  max_ = std::ceil(largest / step_) * step_;
}

std::vector<double> LinearScale::Ticks() const {
  std::vector<double> ticks;
  const int count = static_cast<int>(std::lround(max_ / step_));
  for (int i = 0; i <= count; ++i) ticks.push_back(step_ * i);
  return ticks;
}

std::string HorizontalBars(const ChartText& text, std::span<const Bar> bars) {
  constexpr double kWidth = 760;
  constexpr double kLabels = 110;  // the row labels' column
  constexpr double kValues = 120;  // room for the figure behind a bar
  constexpr double kTop = 8;
  constexpr double kRow = 24;
  constexpr double kAxis = 46;  // ticks, their figures and the axis title
  const double plot = kWidth - kLabels - kValues;
  const double height = kTop + kRow * static_cast<double>(bars.size()) + kAxis;
  double largest = 0;
  for (const Bar& bar : bars) largest = std::max(largest, bar.value);
  const LinearScale scale(largest, plot);

  std::string svg = Open(text, kWidth, height);
  svg += "<desc id=\"" + text.id + "-desc\">" + text.label_axis + ", " +
         text.value_axis + ": ";
  for (std::size_t i = 0; i < bars.size(); ++i) {
    svg += (i > 0 ? "; " : "") + bars[i].label;
    if (!bars[i].gap) svg += " " + bars[i].value_text;
  }
  svg += ".</desc>\n";

  const double axis_y = kTop + kRow * static_cast<double>(bars.size());
  svg += "<g class=\"grid\">\n";
  for (double tick : scale.Ticks()) {
    const double x = kLabels + scale.Map(tick);
    svg += "<line x1=\"" + N(x) + "\" y1=\"" + N(kTop) + "\" x2=\"" + N(x) +
           "\" y2=\"" + N(axis_y + 4) + "\"/>\n";
    svg += "<text class=\"tick\" x=\"" + N(x) + "\" y=\"" + N(axis_y + 18) +
           "\" text-anchor=\"middle\">" + TickText(tick) + "</text>\n";
  }
  svg += "</g>\n";
  // A break lies over the grid, so that the bars before and after it do
  // not read as neighbours.
  if (std::any_of(bars.begin(), bars.end(),
                  [](const Bar& bar) { return bar.gap; })) {
    svg += "<g class=\"gaps\">\n";
    for (std::size_t i = 0; i < bars.size(); ++i) {
      if (!bars[i].gap) continue;
      const double y = kTop + kRow * static_cast<double>(i);
      svg += "<rect x=\"" + N(kLabels) + "\" y=\"" + N(y + 2) + "\" width=\"" +
             N(plot + kValues) + "\" height=\"" + N(kRow - 4) + "\"/>\n";
      svg += "<text x=\"" + N(kLabels + 8) + "\" y=\"" + N(y + 16) + "\">" +
             bars[i].label + "</text>\n";
    }
    svg += "</g>\n";
  }
  svg += "<g class=\"bars\">\n";
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const Bar& bar = bars[i];
    if (bar.gap) continue;
    const double y = kTop + kRow * static_cast<double>(i);
    // A cost beside the largest can map to nothing; any cost shows a bar.
    constexpr double kThinnest = 1.5;
    const double length = bar.value > 0
                              ? std::max(scale.Map(bar.value), kThinnest)
                              : scale.Map(bar.value);
    svg += "<text class=\"label\" x=\"" + N(kLabels - 8) + "\" y=\"" +
           N(y + 16) + "\" text-anchor=\"end\">" + bar.label + "</text>\n";
    svg += "<rect x=\"" + N(kLabels) + "\" y=\"" + N(y + 4) + "\" width=\"" +
           N(length) + "\" height=\"16\"><title>" + bar.label + ": " +
           bar.value_text + "</title></rect>\n";
    svg += "<text class=\"figure\" x=\"" + N(kLabels + length + 6) + "\" y=\"" +
           N(y + 16) + "\">" + bar.value_text + "</text>\n";
  }
  svg += "</g>\n<g class=\"axis\">\n";
  svg += "<line x1=\"" + N(kLabels) + "\" y1=\"" + N(axis_y) + "\" x2=\"" +
         N(kLabels + plot) + "\" y2=\"" + N(axis_y) + "\"/>\n";
  svg += "<line x1=\"" + N(kLabels) + "\" y1=\"" + N(kTop) + "\" x2=\"" +
         N(kLabels) + "\" y2=\"" + N(axis_y) + "\"/>\n";
  svg += "<text class=\"axis-title\" x=\"" + N(kLabels + plot / 2) + "\" y=\"" +
         N(axis_y + 38) + "\" text-anchor=\"middle\">" + text.value_axis +
         "</text>\n";
  svg += "<text class=\"axis-title\" x=\"4\" y=\"" + N(axis_y + 38) + "\">" +
         text.label_axis + "</text>\n";
  svg += "</g>\n</svg>\n";
  return svg;
}

std::string HeatMap(const ChartText& text, const WeekHourMap& map) {
  constexpr double kLabels = 44;
  constexpr double kTop = 30;  // hour labels above the cells
  constexpr double kCell = 28;
  constexpr double kRowHeight = 26;
  constexpr double kAxis = 46;
  const double width = kLabels + 24 * kCell + 10;
  const double height = kTop + 7 * kRowHeight + kAxis;
  std::int64_t largest = 0;
  for (const auto& row : map.counts) {
    for (std::int64_t count : row) largest = std::max(largest, count);
  }
  const LinearScale scale(static_cast<double>(largest), 1.0);

  std::string svg = Open(text, width, height);
  svg += "<desc id=\"" + text.id + "-desc\">" + text.label_axis + " und " +
         text.value_axis + ", je Feld die Zahl der Anrufe: ";
  bool first = true;
  for (std::size_t day = 0; day < 7; ++day) {
    for (std::size_t hour = 0; hour < 24; ++hour) {
      const std::int64_t count = map.counts[day][hour];
      if (count == 0) continue;
      svg += std::string(first ? "" : "; ") + kWeekdays[day] + " " +
             N(static_cast<double>(hour)) + " Uhr " + std::to_string(count);
      first = false;
    }
  }
  svg += first ? "keine Anrufe.</desc>\n" : ".</desc>\n";

  svg += "<g class=\"hours\">\n";
  for (unsigned hour = 0; hour < 24; ++hour) {
    svg += "<text class=\"tick\" x=\"" + N(kLabels + kCell * hour + kCell / 2) +
           "\" y=\"" + N(kTop - 10) + "\" text-anchor=\"middle\">" + N(hour) +
           "</text>\n";
  }
  svg += "</g>\n<g class=\"cells\">\n";
  for (std::size_t day = 0; day < 7; ++day) {
    const double y = kTop + kRowHeight * static_cast<double>(day);
    svg += "<text class=\"label\" x=\"" + N(kLabels - 8) + "\" y=\"" +
           N(y + 17) + "\" text-anchor=\"end\">" + kWeekdays[day] + "</text>\n";
    for (std::size_t hour = 0; hour < 24; ++hour) {
      const std::int64_t count = map.counts[day][hour];
      // From a pale to a deep blue: the share of the busiest hour.
      const double share = scale.Map(static_cast<double>(count));
      const int lightness = static_cast<int>(std::lround(97 - 62 * share));
      const double x = kLabels + kCell * static_cast<double>(hour);
      svg += "<rect x=\"" + N(x + 1) + "\" y=\"" + N(y + 1) + "\" width=\"" +
             N(kCell - 2) + "\" height=\"" + N(kRowHeight - 2) +
             "\" fill=\"hsl(210,60%," + std::to_string(lightness) +
             "%)\"><title>" + kWeekdays[day] + " " +
             N(static_cast<double>(hour)) + " Uhr: " + std::to_string(count) +
             (count == 1 ? " Anruf" : " Anrufe") + "</title></rect>\n";
      if (count > 0) {
        svg += std::string("<text class=\"count") +
               (share > 0.55 ? " dark" : "") + "\" x=\"" + N(x + kCell / 2) +
               "\" y=\"" + N(y + 17) + "\" text-anchor=\"middle\">" +
               std::to_string(count) + "</text>\n";
      }
    }
  }
  svg += "</g>\n<g class=\"windows\">\n";
  // Lines where a tariff window begins: Monday to Friday, then the weekend.
  const auto lines = [&](const std::vector<unsigned>& starts, double from_row,
                         double to_row) {
    for (unsigned hour : starts) {
      const double x = kLabels + kCell * hour;
      svg += "<line x1=\"" + N(x) + "\" y1=\"" +
             N(kTop + kRowHeight * from_row - 3) + "\" x2=\"" + N(x) +
             "\" y2=\"" + N(kTop + kRowHeight * to_row + 3) + "\"/>\n";
    }
  };
  lines(map.working_day_starts, 0, 5);
  lines(map.weekend_starts, 5, 7);
  svg += "</g>\n<g class=\"axis\">\n";
  svg += "<text class=\"axis-title\" x=\"" + N(kLabels + 12 * kCell) +
         "\" y=\"" + N(kTop + 7 * kRowHeight + 30) +
         "\" text-anchor=\"middle\">" + text.value_axis + "</text>\n";
  svg += "<text class=\"axis-title\" x=\"4\" y=\"" +
         N(kTop + 7 * kRowHeight + 30) + "\">" + text.label_axis + "</text>\n";
  svg += "</g>\n</svg>\n";
  return svg;
}

}  // namespace durvo
