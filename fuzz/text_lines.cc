/*
 * Scans byte by byte for line ends and copies each line out. LineOrEmpty returns views into that
 * list, so the list must outlive them.
 */
#include "text_lines.h"

#include <algorithm>

namespace durvo::fuzz {

std::vector<std::string> SplitTextLines(std::string_view bytes,
                                        std::size_t keep) {
  bytes = bytes.substr(0, bytes.find('\x1A'));
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = start;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') {
      ++end;
    }
    // Only the copy is cut: the scan still goes on from the real line end, so the surplus never
    // becomes a line.
    lines.emplace_back(bytes.substr(start, std::min(end - start, keep)));
    if (end == bytes.size()) break;
    start = end + 1;
    if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') {
      ++start;
    }
  }
  return lines;
}

std::string_view LineOrEmpty(const std::vector<std::string>& lines,
                             std::size_t index) {
  return index < lines.size() ? std::string_view(lines[index])
                              : std::string_view();
}

}  // namespace durvo::fuzz
