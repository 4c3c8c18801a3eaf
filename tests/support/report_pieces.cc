#include "support/report_pieces.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "support/temp_dir.h"

namespace durvo::testing {

const std::string kReportHeader = CrLf({
    "Kostenberechnung",
    "Erstellt mit durvo2, dem Kostenrechner fuer Mailer-Logs.",
    "Fehler und Fragen bitte an die Entwickler von durvo2 (siehe README).",
    "Alle Angaben ohne Gewaehr.",
    " ",
});

namespace {

std::vector<std::string_view> SplitCrLfLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find("\r\n");
    if (end == std::string_view::npos) {
      lines.push_back(text);  // unended: never matches a whole piece
      break;
    }
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 2);
  }
  return lines;
}

}  // namespace

ReportLayout SplitReport(const std::string& report) {
  ReportLayout layout;
  if (!report.starts_with(kReportHeader)) {
    layout.error = "the report does not begin with the header";
    return layout;
  }
  std::size_t offset = kReportHeader.size();
  layout.boundaries.push_back(offset);
  const auto lines = SplitCrLfLines(std::string_view(report).substr(offset));
  std::size_t i = 0;
  // Past the end reads as a line no piece has, so a cut-off piece fails.
  const auto line = [&](std::size_t k) -> std::string_view {
    return i + k < lines.size() ? lines[i + k] : std::string_view("\x01");
  };
  while (i < lines.size()) {
    std::size_t count = 0;
    if (line(0) == " " && line(1).starts_with("Die Gesamtkosten betragen --->  ") &&
        i + 2 == lines.size()) {
      count = 2;
    } else if (line(0) == " " && line(1).starts_with("!!! Die Vorwahl ") &&
               line(1).ends_with(" ist nicht in der Datei DURVO.CFG. Bitte nachtragen.") &&
               line(2) == "Und dann DURVO/2 nochmals starten" && line(3) == " ") {
      count = 4;
      ++layout.notices;
    } else if (line(0).find(" + ") != std::string_view::npos &&
               line(0).find(" Mailing to ") != std::string_view::npos &&
               line(1).starts_with("Gew\x84" "hlte Vorwahl: ") &&
               line(2).starts_with("Dauer") && line(2).ends_with(" DM") &&
               line(3).empty()) {
      count = 4;
      ++layout.entries;
    } else {
      layout.error = "unexpected report line after byte " +
                     std::to_string(offset) + ": " + std::string(line(0));
      return layout;
    }
    for (std::size_t k = 0; k < count; ++k) offset += lines[i + k].size() + 2;
    i += count;
    layout.boundaries.push_back(offset);
  }
  if (offset != report.size()) {
    layout.error = "the report does not end with a line end";
  }
  return layout;
}

bool ReportLayout::EndsAtBoundary(std::size_t size) const {
  return std::binary_search(boundaries.begin(), boundaries.end(), size);
}

// The last few bytes of `text`, with line ends and bytes outside ASCII
// made visible.
std::string Tail(const std::string& text) {
  std::string shown;
  for (char c : text.substr(text.size() - std::min<std::size_t>(text.size(), 160))) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r') {
      shown += "\\r";
    } else if (c == '\n') {
      shown += "\\n\n";
    } else if (byte < 0x20 || byte >= 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace durvo::testing
