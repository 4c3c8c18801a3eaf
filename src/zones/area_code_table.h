#ifndef DURVO_ZONES_AREA_CODE_TABLE_H_
#define DURVO_ZONES_AREA_CODE_TABLE_H_

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/bounded_string.h"
#include "platform/file_identity.h"
#include "platform/text_file.h"

namespace durvo {

// Line numbers of the five keyword lines of durvo.cfg, counted from the
// file's first line. 64 bits, so that no table is too long to count.
struct KeywordLines {
  std::int64_t CityLineNo = 0;
  std::int64_t R50LineNo = 0;
  std::int64_t R200LineNo = 0;
  std::int64_t FernLineNo = 0;
  std::int64_t EndeLineNo = 0;
};

// What the zone lookup needs of durvo.cfg: where its keyword lines stand and
// where each text first occurs up to "ENDE". Reading the file for every call
// gives the same answers; this copy is read again only when the file has
// changed.
//
// Whether it has is asked at most once per check interval of run time,
// counted from the end of the previous check: a stat per call costs more
// than the rest of the lookup, and an edit during a run still counts within
// a millisecond.
//
// A file read within one tick of a coarse file-system clock after its last
// write (kRacyWindow covers the coarsest, FAT's two seconds) may be
// rewritten in that same tick without a change of identity. Once the tick
// has passed, its content is compared with the copy once: any later write
// moves its time. So an edit that hides in the tick counts within two
// seconds, and a table written just before the run costs one more reading,
// not one per check.
//
// A table whose copy would take more than the memory bound is not copied:
// only its keyword lines are kept, and each lookup reads the file.
class AreaCodeTable {
 public:
  static constexpr std::chrono::nanoseconds kDefaultCheckInterval =
      std::chrono::milliseconds(1);
  static constexpr std::chrono::nanoseconds kRacyWindow =
      std::chrono::seconds(2);
  static constexpr std::size_t kDefaultMemoryBound = 4 << 20;

  AreaCodeTable(FileSystem& file_system, std::string path,
                std::chrono::nanoseconds check_interval = kDefaultCheckInterval,
                std::size_t memory_bound = kDefaultMemoryBound,
                std::chrono::nanoseconds racy_window = kRacyWindow)
      : file_(file_system, std::move(path)),
        check_interval_(check_interval),
        memory_bound_(memory_bound),
        racy_window_(racy_window) {
    // It is read again and again during the run: a FIFO or a device would
    // hold the run, or hand over something else each time.
    file_.RequireRegularFile();
  }

  const std::string& path() const { return file_.path(); }

  // Brings the copy up to date with the file; the file is closed again
  // afterwards. Throws FileError when the file cannot be read, and RunAbort
  // when it lacks a keyword line or has them out of order.
  void Refresh();

  struct Match {
    KeywordLines lines;
    // The line at which the search for the area code stopped: the first
    // line up to "ENDE" equal to it, otherwise the line after "ENDE".
    std::int64_t MatchLineNo = 0;
  };

  // Where `area_code` stands in the table as Refresh last found it. A
  // table too large to be copied is read from the file in one pass,
  // keywords and match together, so that both come from the same state of
  // the file; the file is left closed. Throws as Refresh does.
  Match LookUp(std::string_view area_code);

  // Whether the table is looked up in the file rather than in a copy.
  bool streaming() const { return streaming_; }

 private:
  // Reads the open file up to "ENDE". Returns the index of the first
  // keyword it could not find, or nothing when all five were there.
  std::optional<std::size_t> Load();
  Match LookUpInFile(const BoundedString<120>& wanted);
  // Compares the file with the copy, and reads it again when it changed.
  void Check();
  // Whether the file's lines up to "ENDE" are still those of the copy.
  bool ContentUnchanged();

  TextFile file_;
  std::chrono::nanoseconds check_interval_;
  std::size_t memory_bound_;
  std::chrono::nanoseconds racy_window_;
  std::chrono::steady_clock::time_point last_check_end_;
  std::optional<FileIdentity> key_;  // empty until a load succeeded
  // The copy was read within the tick of the file's last write, and its
  // content has not yet been compared since the tick passed.
  bool content_check_due_ = false;
  std::uint64_t digest_ = 0;  // of the lines up to "ENDE"
  KeywordLines keyword_lines_;
  bool streaming_ = false;
  // Looked up by string_view, so that a lookup copies nothing.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  std::unordered_map<std::string, std::int64_t, TextHash, std::equal_to<>>
      first_line_of_;
};

}  // namespace durvo

#endif  // DURVO_ZONES_AREA_CODE_TABLE_H_
