#include "driver/same_logs.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/sha256.h"
#include "platform/counting_source.h"
#include "platform/file_handle.h"
#include "platform/packed_file.h"

namespace durvo {
namespace {

constexpr std::size_t kBlockSize = 1 << 16;

bool Compared(const LogFacts& log, const LogContent& content) {
  return log.members_together == 0 && content.size > 0 &&
         log.skipped == LogFacts::Skipped::kNo;
}

// The SHA-256 of the first `size` bytes of `source`, the content its scan
// read; nothing where the source now holds fewer.
Status DigestOf(ByteSource& source, std::uint64_t size, std::string& digest) {
  std::unique_ptr<char[]> block(new char[kBlockSize]);
  Sha256 sha256;
  std::uint64_t left = size;
  while (left > 0) {
    std::size_t done = 0;
    DURVO_RETURN_IF_ERROR(source.Read(
        block.get(), static_cast<std::size_t>(std::min<std::uint64_t>(
                         left, kBlockSize)),
        done));
    if (done == 0) return Status::Ok();
    sha256.Add(std::string_view(block.get(), done));
    left -= done;
  }
  digest = sha256.HexDigest();
  return Status::Ok();
}

// Reads the logs at `wanted` (places in `scanned`, in order, all of the
// log given `log`) once more for their digests: the plain file again, or
// the packed file's members up to the last one wanted. A file that is no
// longer the one scanned gives none.
Status DigestAgain(const LogSource& log, std::span<const std::size_t> wanted,
                   std::span<const LogContent> contents,
                   std::span<LogFacts> scanned) {
  FileHandle file(log.file.file_system());
  DURVO_RETURN_IF_ERROR(
      file.Open(log.copy ? log.copy->file_path() : log.name,
                FileSystem::Access::kReadRegular, log.name));
  FileKey key;
  if (!file.Identify(key).ok() || key != contents[wanted.front()].file) {
    return file.Close();
  }
  const LogContent& first = contents[wanted.front()];
  if (!first.member) {
    FileSource source(file);
    DURVO_RETURN_IF_ERROR(
        DigestOf(source, first.size, scanned[wanted.front()].digest));
    return file.Close();
  }
  std::string head;
  DURVO_RETURN_IF_ERROR(ReadHead(file, head));
  {
    PackedFile packed(file, std::move(head));
    std::size_t place = 0;
    for (const std::size_t log_at : wanted) {
      const LogContent& content = contents[log_at];
      bool found = true;
      while (found && place <= *content.member) {
        DURVO_RETURN_IF_ERROR(packed.NextMember(found));
        ++place;
      }
      if (!found) break;
      DURVO_RETURN_IF_ERROR(
          DigestOf(packed, content.size, scanned[log_at].digest));
    }
  }
  return file.Close();
}

}  // namespace

Status FindSameLogs(std::span<const std::unique_ptr<LogSource>> logs,
                    std::span<const LogContent> contents,
                    std::span<LogFacts> scanned) {
  // Logs of one size, each group in the order given: only within a group
  // can two be the same.
  std::vector<std::size_t> by_size;
  for (std::size_t i = 0; i < scanned.size(); ++i) {
    if (Compared(scanned[i], contents[i])) by_size.push_back(i);
  }
  std::stable_sort(by_size.begin(), by_size.end(),
                   [&](std::size_t a, std::size_t b) {
                     return contents[a].size < contents[b].size;
                   });
  // The logs of a group of two or more without a digest yet, by the log
  // given they came from, each in its order.
  std::map<std::size_t, std::vector<std::size_t>> to_read;
  for (std::size_t begin = 0; begin < by_size.size();) {
    std::size_t end = begin + 1;
    while (end < by_size.size() &&
           contents[by_size[end]].size == contents[by_size[begin]].size) {
      ++end;
    }
    if (end - begin > 1) {
      for (std::size_t i = begin; i < end; ++i) {
        const std::size_t log = by_size[i];
        if (scanned[log].digest.empty() && contents[log].read_again) {
          to_read[scanned[log].argument].push_back(log);
        }
      }
    }
    begin = end;
  }
  for (auto& [argument, wanted] : to_read) {
    std::sort(wanted.begin(), wanted.end());
    DURVO_RETURN_IF_ERROR(
        DigestAgain(*logs[argument], wanted, contents, scanned));
  }
  // The first log of each content is counted; the others are not.
  std::unordered_map<std::string_view, std::size_t> first_with;
  for (std::size_t i = 0; i < scanned.size(); ++i) {
    LogFacts& log = scanned[i];
    if (!Compared(log, contents[i]) || log.digest.empty()) continue;
    const auto [first, inserted] = first_with.try_emplace(log.digest, i);
    if (!inserted) {
      log.skipped = LogFacts::Skipped::kSameAsEarlier;
      log.same_as = first->second;
    }
  }
  // Nothing reads a log again from here on.
  for (const std::unique_ptr<LogSource>& log : logs) log->copy.reset();
  return Status::Ok();
}

}  // namespace durvo
