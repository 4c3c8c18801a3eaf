#ifndef DURVO_DRIVER_AREA_CODE_FILE_H_
#define DURVO_DRIVER_AREA_CODE_FILE_H_

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/status.h"
#include "platform/file_identity.h"
#include "platform/file_system.h"
#include "zones/area_code_index.h"

namespace durvo {

// durvo.cfg as the run reads it: an index of the file, read again only when
// the file has changed, so that an edit during a run counts from then on.
//
// Whether it has changed is asked at most once per check interval of run
// time, counted from the end of the previous check: a stat per call costs
// more than the rest of the lookup, and an edit during a run still counts
// within a millisecond.
//
// A file read within one tick of a coarse file-system clock after its last
// write (kRacyWindow covers the coarsest, FAT's two seconds) may be
// rewritten in that same tick without a change of identity. Once the tick
// has passed, its content is compared with the index once: any later write
// moves its time. So an edit that hides in the tick counts within two
// seconds, and a table written just before the run costs one more reading,
// not one per check.
//
// A table whose index would take more than the memory bound is not copied:
// each lookup reads the file for the one area code it needs.
class AreaCodeFile {
 public:
  static constexpr std::chrono::nanoseconds kDefaultCheckInterval =
      std::chrono::milliseconds(1);
  static constexpr std::chrono::nanoseconds kRacyWindow =
      std::chrono::seconds(2);

  AreaCodeFile(FileSystem& file_system, std::string path,
               std::chrono::nanoseconds check_interval = kDefaultCheckInterval,
               std::size_t memory_bound = AreaCodeIndex::kDefaultMemoryBound,
               std::chrono::nanoseconds racy_window = kRacyWindow)
      : file_system_(file_system),
        path_(std::move(path)),
        check_interval_(check_interval),
        memory_bound_(memory_bound),
        racy_window_(racy_window) {}

  const std::string& path() const { return path_; }

  // Brings the index up to date with the file. Fails when the file cannot
  // be read (a file failure), or when it lacks a keyword line or has them
  // out of order (bad data, with the message that says which).
  Status Refresh();

  // The index to look `area_code` up in, as Refresh last found the file:
  // the whole table's, or, for a table too large to copy, one read from the
  // file for this area code alone. Fails as Refresh does.
  Status IndexFor(std::string_view area_code, const AreaCodeIndex*& index);

  // The whole table's index as Refresh last found it.
  const AreaCodeIndex& index() const { return index_; }
  // Whether lookups read the file rather than the copy.
  bool streaming() const { return loaded_ && !index_.complete(); }
  // After a reading that found a keyword missing: the line that nearly is
  // it ("city"), if one is.
  const std::optional<TableLineFault>& keyword_near_miss() const {
    return keyword_near_miss_;
  }

 private:
  // Reads the file into `index`, taking lines as `builder` needs them.
  Status Read(AreaCodeIndexBuilder builder, AreaCodeIndex& index);
  Status Check();

  FileSystem& file_system_;
  std::string path_;
  std::chrono::nanoseconds check_interval_;
  std::size_t memory_bound_;
  std::chrono::nanoseconds racy_window_;
  std::chrono::steady_clock::time_point last_check_end_;
  std::optional<FileIdentity> key_;  // empty until a load succeeded
  // The index was read within the tick of the file's last write, and its
  // content has not yet been compared since the tick passed.
  bool content_check_due_ = false;
  bool loaded_ = false;
  AreaCodeIndex index_;
  AreaCodeIndex one_code_;  // a lookup's own, for a table too large to copy
  std::optional<TableLineFault> keyword_near_miss_;
};

}  // namespace durvo

#endif  // DURVO_DRIVER_AREA_CODE_FILE_H_
