#ifndef DURVO_DRIVER_OWN_FILES_H_
#define DURVO_DRIVER_OWN_FILES_H_

#include <string>
#include <vector>

#include "base/status.h"
#include "driver/options.h"
#include "platform/file_identity.h"

namespace durvo {

class FileSystem;

// The files a run reads and writes, by their paths, before anything is
// opened: the logs, durvo.cfg, kosten.txt, delme.txt, the outputs' files,
// and standard output (`listing_fd`, or -1 when the listing goes to no
// descriptor). Two of them that are one file, by any spelling of its path,
// a hard link or a symbolic link (one that dangles too), would have the run
// overwrite one with the other: refused, with the German sentence that
// names both.
Status FindOwnFileClash(FileSystem& file_system, const Options& options,
                        int listing_fd);

// The same, by identity, as the run opens its files: every file the run
// reads or writes (a log, standard input, the table, the report, the index,
// an output and its temporary file, standard output) joins once it is
// open, and before the first byte is written to it. Paths can hide that
// two files are one (/proc/self/fd/N, a bind mount, a file made only after
// start-up); the device and inode of open files cannot.
class OwnFiles {
 public:
  // `name` is the file's role and path as the user gave it ("das Log
  // mailer.log"). Refused, with the German sentence naming both, when the
  // file is one that joined before; it joins all the same.
  Status Add(std::string name, const FileKey& key);
  // The same, for a file that does not join (a file the run is about to
  // replace).
  Status Find(const std::string& name, const FileKey& key) const;

 private:
  struct Known {
    std::string name;
    FileKey key;
  };
  std::vector<Known> files_;
};

// Whether two keys are one file that writing one would change: a terminal
// or the null device is never the same as anything, since nothing on it can
// be overwritten, and a key without identity (a pipe on some systems) is
// not the same as anything either.
bool SameFileKey(const FileKey& a, const FileKey& b);

// "A und B sind dieselbe Datei; ...": the one sentence for two roles of
// one file.
std::string ClashSentence(const std::string& first, const std::string& second);

}  // namespace durvo

#endif  // DURVO_DRIVER_OWN_FILES_H_
