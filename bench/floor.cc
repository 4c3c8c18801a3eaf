// durvo_floor: the least I/O that a whole durvo2 run can do by its design,
// timed, as the yardstick for the benchmark.
//
// usage: durvo_floor LOG REPORT INDEX_BYTES SCRATCH_DIR
//
// The design reads the log once, writes the index of the calls and reads it
// back, and writes the report with one write() per piece (header, each
// entry or notice, the total), since one write per entry is what keeps the
// report whole at any kill. This program does exactly that I/O and nothing
// else: REPORT, the kosten.txt of a real run, supplies the pieces. The
// report is read and split outside the timed spans, one block at a time, so
// memory stays flat however long the log is.
//
// Prints the time of each phase and their sum to stderr; the last line is
// "total <seconds>" for scripts.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kBlock = 64 * 1024;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration span) {
  return std::chrono::duration<double>(span).count();
}

[[noreturn]] void Fail(const char* what, const std::string& path) {
  std::fprintf(stderr, "durvo_floor: %s %s: %s\n", what, path.c_str(),
               std::strerror(errno));
  std::exit(2);
}

int OpenOrFail(const std::string& path, int flags) {
  int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) Fail("cannot open", path);
  return fd;
}

void CloseOrFail(int fd, const std::string& path) {
  if (::close(fd) != 0) Fail("cannot close", path);
}

std::size_t ReadOrFail(int fd, char* into, std::size_t size,
                       const std::string& path) {
  for (;;) {
    ssize_t got = ::read(fd, into, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) Fail("cannot read", path);
  }
}

// One write() call. A regular file takes a piece whole unless the disk is
// full, and a second call would break the one-write promise, so a short
// write is an error here rather than retried.
void WriteOnce(int fd, const char* data, std::size_t size,
               const std::string& path) {
  ssize_t put = ::write(fd, data, size);
  if (put < 0) Fail("cannot write", path);
  if (static_cast<std::size_t>(put) != size) {
    errno = ENOSPC;
    Fail("short write to", path);
  }
}

// The log read once, as the scan does it. Counting the line ends is the
// least the scan must do with the bytes, and what wc -l does too.
std::uint64_t ReadLog(const std::string& path) {
  std::vector<char> block(kBlock);
  int fd = OpenOrFail(path, O_RDONLY);
  std::uint64_t lines = 0;
  while (std::size_t got = ReadOrFail(fd, block.data(), kBlock, path)) {
    // memchr, not std::count: at -O2 the count is not vectorised and runs
    // at half the speed of wc -l, which would lift the floor.
    const char* end = block.data() + got;
    for (const char* at = block.data();
         (at = static_cast<const char*>(std::memchr(
              at, '\n', static_cast<std::size_t>(end - at)))) != nullptr;
         ++at) {
      ++lines;
    }
  }
  CloseOrFail(fd, path);
  return lines;
}

// The index written in blocks, read back, and left empty at the end as the
// tool leaves delme.txt.
void WriteAndReadIndex(const std::string& path, std::uint64_t bytes) {
  std::vector<char> block(kBlock, 'x');
  int fd = OpenOrFail(path, O_WRONLY | O_CREAT | O_TRUNC);
  for (std::uint64_t left = bytes; left > 0;) {
    std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(left, kBlock));
    WriteOnce(fd, block.data(), size, path);
    left -= size;
  }
  CloseOrFail(fd, path);

  fd = OpenOrFail(path, O_RDONLY);
  std::uint64_t read_back = 0;
  while (std::size_t got = ReadOrFail(fd, block.data(), kBlock, path)) {
    read_back += got;
  }
  CloseOrFail(fd, path);
  if (read_back != bytes) {
    std::fprintf(stderr, "durvo_floor: read back %llu of %llu index bytes\n",
                 static_cast<unsigned long long>(read_back),
                 static_cast<unsigned long long>(bytes));
    std::exit(2);
  }
  CloseOrFail(OpenOrFail(path, O_WRONLY | O_TRUNC), path);
}

// Cuts the report into the pieces the tool writes one by one: the 5-line
// header, then each call entry (ends with an empty line) or notice (ends one
// line after "Und dann DURVO/2 nochmals starten"); what is left at the end
// is the blank line and the total.
class PieceSplitter {
 public:
  // Walks the complete lines of text from where the last call stopped and
  // returns the offset just past the last finished piece (0 if none), with
  // every piece end appended to ends.
  std::size_t Split(std::string_view text, std::vector<std::size_t>& ends) {
    std::size_t last_end = 0;
    for (;;) {
      std::size_t newline = text.find('\n', scanned_);
      if (newline == std::string_view::npos) return last_end;
      std::string_view line = text.substr(scanned_, newline - scanned_);
      scanned_ = newline + 1;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (EndsPiece(line)) {
        ends.push_back(scanned_);
        last_end = scanned_;
      }
    }
  }

  // The text before offset has been dropped from the front.
  void Drop(std::size_t offset) { scanned_ -= offset; }

 private:
  bool EndsPiece(std::string_view line) {
    if (header_left_ > 0) return --header_left_ == 0;
    if (notice_tail_) {
      notice_tail_ = false;
      return true;
    }
    if (line == "Und dann DURVO/2 nochmals starten") notice_tail_ = true;
    return line.empty();
  }

  std::size_t scanned_ = 0;
  int header_left_ = 5;
  bool notice_tail_ = false;
};

struct ReportFigures {
  Clock::duration timed{};
  std::uint64_t writes = 0;
  std::uint64_t bytes = 0;
};

// Only the open, the writes and the close are timed: the tool has its
// entries in memory already when it writes them.
ReportFigures WriteReportPieces(const std::string& report_path,
                                const std::string& out_path) {
  ReportFigures figures;
  int in = OpenOrFail(report_path, O_RDONLY);

  Clock::time_point start = Clock::now();
  int out = OpenOrFail(out_path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND);
  figures.timed += Clock::now() - start;

  PieceSplitter splitter;
  std::string pending;  // report text not yet written: under a block + a piece
  std::vector<std::size_t> ends;
  auto write_pieces = [&] {
    Clock::time_point batch = Clock::now();
    std::size_t from = 0;
    for (std::size_t end : ends) {
      WriteOnce(out, pending.data() + from, end - from, out_path);
      from = end;
    }
    figures.timed += Clock::now() - batch;
    figures.writes += ends.size();
  };

  for (;;) {
    std::size_t held = pending.size();
    pending.resize(held + kBlock);
    std::size_t got = ReadOrFail(in, pending.data() + held, kBlock, report_path);
    pending.resize(held + got);
    if (got == 0) break;
    ends.clear();
    std::size_t done = splitter.Split(pending, ends);
    write_pieces();
    pending.erase(0, done);
    splitter.Drop(done);
  }
  if (!pending.empty()) {
    ends.assign(1, pending.size());
    write_pieces();
  }
  CloseOrFail(in, report_path);

  start = Clock::now();
  CloseOrFail(out, out_path);
  figures.timed += Clock::now() - start;

  // A piece lost or doubled in the split would show in the size.
  struct stat source {}, copy {};
  if (::stat(report_path.c_str(), &source) != 0) Fail("cannot stat", report_path);
  if (::stat(out_path.c_str(), &copy) != 0) Fail("cannot stat", out_path);
  if (copy.st_size != source.st_size) {
    std::fprintf(stderr, "durvo_floor: wrote %lld bytes of a %lld-byte report\n",
                 static_cast<long long>(copy.st_size),
                 static_cast<long long>(source.st_size));
    std::exit(2);
  }
  figures.bytes = static_cast<std::uint64_t>(copy.st_size);
  return figures;
}

std::uint64_t ParseBytes(const char* text) {
  char* end = nullptr;
  errno = 0;
  unsigned long long value = std::strtoull(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || text[0] == '-') {
    std::fprintf(stderr, "durvo_floor: INDEX_BYTES is not a byte count: %s\n",
                 text);
    std::exit(2);
  }
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr,
                 "usage: durvo_floor LOG REPORT INDEX_BYTES SCRATCH_DIR\n");
    return 2;
  }
  const std::string log_path = argv[1];
  const std::string report_path = argv[2];
  const std::uint64_t index_bytes = ParseBytes(argv[3]);
  const std::string scratch = argv[4];

  Clock::time_point t0 = Clock::now();
  std::uint64_t lines = ReadLog(log_path);
  Clock::time_point t1 = Clock::now();
  WriteAndReadIndex(scratch + "/floor_index.txt", index_bytes);
  Clock::time_point t2 = Clock::now();
  ReportFigures report =
      WriteReportPieces(report_path, scratch + "/floor_report.txt");

  double log_s = Seconds(t1 - t0);
  double index_s = Seconds(t2 - t1);
  double report_s = Seconds(report.timed);
  std::fprintf(stderr, "log read       %8.3f s  (%llu lines)\n", log_s,
               static_cast<unsigned long long>(lines));
  std::fprintf(stderr, "index w+r      %8.3f s  (%llu bytes)\n", index_s,
               static_cast<unsigned long long>(index_bytes));
  std::fprintf(stderr, "report writes  %8.3f s  (%llu writes, %llu bytes)\n",
               report_s, static_cast<unsigned long long>(report.writes),
               static_cast<unsigned long long>(report.bytes));
  std::fprintf(stderr, "total %.6f\n", log_s + index_s + report_s);
  return 0;
}
