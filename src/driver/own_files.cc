/*
 * Detects when two roles of a run share one file, in two stages. FindOwnFileClash works from the
 * options and compares locations pairwise; OwnFiles works from the keys of files and compares each
 * newcomer with those that joined earlier. Both report through ClashSentence, so the refusal reads
 * the same at either stage.
 */
#include "driver/own_files.h"

#include <string_view>
#include <vector>

#include "driver/file_names.h"
#include "platform/file_location.h"

namespace durvo {
namespace {

constexpr int kStandardInput = 0;

struct OwnFile {
  std::string name;  // its role and its path as the user gave it
  FileLocation location;
};

}  // namespace

Status FindOwnFileClash(FileSystem& file_system, const Options& options,
                        int listing_fd) {
  std::vector<OwnFile> files;
  const auto add_path = [&](std::string_view role, const std::string& path) {
    files.push_back(
        {std::string(role) + " " + path, LocatePath(file_system, path)});
  };
  for (const std::string& log : options.logs) {
    if (log == kStandardInputName) {
      files.push_back({"die Standardeingabe",
                       LocateDescriptor(file_system, kStandardInput)});
    } else {
      add_path("das Log", log);
    }
  }
  add_path("die Vorwahltabelle", std::string(kConfigFileName));
  add_path("der Bericht", std::string(kReportFileName));
  add_path("der Index", std::string(kIndexFileName));
  // A "-" output is not a path to locate; standard output enters the list only through listing_fd
  // below.
  for (const OutputRequest& output : options.outputs) {
    if (output.path != kStandardOutputName) {
      add_path(output.kind->role, output.path);
    }
  }
  if (listing_fd >= 0) {
    files.push_back(
        {"die Standardausgabe", LocateDescriptor(file_system, listing_fd)});
  }
  // Each pair is compared once: three files give 0-1, 0-2, 1-2. The first clash ends the search,
  // and the file listed earlier is named first.
  for (std::size_t i = 0; i < files.size(); ++i) {
    for (std::size_t j = i + 1; j < files.size(); ++j) {
      if (SameFile(files[i].location, files[j].location)) {
        return Status::Refused(ClashSentence(files[i].name, files[j].name));
      }
    }
  }
  return Status::Ok();
}

std::string ClashSentence(const std::string& first, const std::string& second) {
  return first + " und " + second +
         " sind dieselbe Datei; jede Datei des Laufs muss eine eigene sein.";
}

bool SameFileKey(const FileKey& a, const FileKey& b) {
  if (a.kind == FileKind::kCharacterDevice ||
      b.kind == FileKind::kCharacterDevice) {
    return false;
  }
  // Device and inode both 0 mean no identity; without this test two unrelated keys of that kind
  // could compare equal below.
  if (a.device == 0 && a.inode == 0) return false;
  return a == b;
}

Status OwnFiles::Find(const std::string& name, const FileKey& key) const {
  for (const Known& known : files_) {
    if (SameFileKey(known.key, key)) {
      return Status::Refused(ClashSentence(known.name, name));
    }
  }
  return Status::Ok();
}

Status OwnFiles::Add(std::string name, const FileKey& key) {
  // Find must run before the push, or the file would clash with its own new entry; it also needs
  // name before the move empties it.
  Status clash = Find(name, key);
  files_.push_back({std::move(name), key});
  return clash;
}

}  // namespace durvo
