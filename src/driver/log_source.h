#ifndef DURVO_DRIVER_LOG_SOURCE_H_
#define DURVO_DRIVER_LOG_SOURCE_H_

#include <memory>
#include <optional>
#include <string>

#include "driver/options.h"
#include "platform/file_handle.h"
#include "platform/file_system.h"
#include "platform/private_directory.h"

namespace durvo {

// One log as given, from its start-up check to its scan: the file, and
// what the check kept of it for the scan. What the scan saw of it, and of
// each member of a packed one, is the outputs' (LogFacts).
struct LogSource {
  LogSource(FileSystem& file_system, std::string name_in)
      : name(std::move(name_in)), file(file_system) {}
  LogSource(const LogSource&) = delete;
  LogSource& operator=(const LogSource&) = delete;

  bool standard_input() const { return name == kStandardInputName; }
  // As the messages name it.
  std::string shown_name() const {
    return standard_input() ? "die Standardeingabe" : name;
  }

  std::string name;  // as given; "-" is standard input
  // A packed log that can be read once only, copied for the start-up check
  // and the scan; it goes after `file`, which is read from it.
  std::unique_ptr<PrivateDirectory> copy;
  FileHandle file;
  // The first bytes of a log that can be read once only, read by the
  // start-up check, and not packed: where its scan begins.
  std::optional<std::string> head;
};

}  // namespace durvo

#endif  // DURVO_DRIVER_LOG_SOURCE_H_
