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

// An output written to a file the user names: whole under a temporary
// name beside its target, and renamed over it when finished. "-" is
// standard output instead, written as it goes.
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

// Everything the tool knows of a kind of file output, in one row: the
// option that asks for it and what --help says of it, its name in
// messages, the files it may replace, how it is made. These rows are the
// outputs' rows of the options table (driver/options.cc), so that adding
// an output is its file pair and a row here.
struct FileOutputKind {
  std::string_view option;    // "--csv"
  std::string_view argument;  // "DATEI": its argument, as --help names it
  // What --help says of it: lines of German, each ended by '\n', beside
  // the option and under it.
  std::string_view help;
  std::string_view role;  // "die CSV-Datei": as messages name it
  // Whether the first bytes of an existing file are those of a file of
  // this kind that the tool wrote, which it may replace.
  Recognises recognises;
  // Whether it shows totals by number and the span of the dates, which
  // the run keeps only for an output that shows them.
  bool needs_details;
  std::unique_ptr<FileOutput> (*make)(FileSystem& file_system,
                                      std::string path);
  // Whether this build can write it; nullptr: every build can. A build
  // that cannot says what it then writes no more of ("Arbeitsmappen") and
  // the library it lacks, in --help and when refusing the option.
  bool (*built_in)() = nullptr;
  std::string_view not_written = {};
  std::string_view library = {};
  // Bytes no terminal shows (a zip archive): never written to one.
  bool binary = false;
  // Whether it records every log by its content's digest
  // (LogFacts::digest), which the scan then computes for every log.
  bool needs_digests = false;
};

// Every kind, in the order their files are made and finished.
std::span<const FileOutputKind> FileOutputKinds();

}  // namespace durvo

#endif  // DURVO_OUTPUT_FILE_OUTPUT_H_
