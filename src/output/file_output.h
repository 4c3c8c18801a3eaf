#ifndef DURVO_OUTPUT_FILE_OUTPUT_H_
#define DURVO_OUTPUT_FILE_OUTPUT_H_

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "output/output.h"
#include "platform/atomic_file.h"

namespace durvo {

class FileSystem;

// An output written to a file the user names (--csv, --html, --json):
// whole under a temporary name beside its target, and renamed over it when
// finished. "-" is standard output instead, written as it goes.
class FileOutput : public Output {
 public:
  FileOutput(FileSystem& file_system, std::string path)
      : file_(file_system, std::move(path)) {}

  // Makes the temporary file beside `target`, before the run writes
  // anything anywhere.
  virtual Status Create(const OutputTarget& target) {
    return file_.Create(target);
  }
  const AtomicFile& file() const { return file_; }

 protected:
  AtomicFile file_;
};

// What the run knows of each kind of file output: the option that asks for
// it, its name in messages, the files it may replace, how it is made.
// Adding an output is its file pair, a row of the options table and a row
// here.
struct FileOutputKind {
  std::string_view option;  // "--csv"
  std::string_view role;    // "die CSV-Datei": as messages name it
  // Whether the first bytes of an existing file are those of a file of
  // this kind that the tool wrote, which it may replace.
  Recognises recognises;
  // Whether it shows totals by number and the span of the dates, which
  // the run keeps only for an output that shows them.
  bool needs_details;
  std::unique_ptr<FileOutput> (*make)(FileSystem& file_system,
                                      std::string path);
  // Whether this build can write it; nullptr: every build can.
  bool (*built_in)() = nullptr;
  // Bytes no terminal shows (a zip archive): never written to one.
  bool binary = false;
};

// Every kind, in the order their files are made and finished.
std::span<const FileOutputKind> FileOutputKinds();

}  // namespace durvo

#endif  // DURVO_OUTPUT_FILE_OUTPUT_H_
