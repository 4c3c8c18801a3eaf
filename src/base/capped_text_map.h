#ifndef DURVO_BASE_CAPPED_TEXT_MAP_H_
#define DURVO_BASE_CAPPED_TEXT_MAP_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace durvo {

// A map from text to Value that takes at most `limit` keys, for running
// totals by dialled number or area code. A log can name hundreds of
// thousands of numbers, each seen once: a node per key (std::unordered_map)
// made filling the table cost a tenth of a whole run. Here the keys sit one
// after another in one string, and a probe touches a slot array of 32-bit
// indexes. The entries grow in blocks (std::deque), not by copying into
// ever larger arrays: the time goes on memory touched, and each entry is
// touched once.
//
// Entries keep the order their keys first came in, so that walking the map
// gives the same order on every system.
template <typename Value>
class CappedTextMap {
 public:
  explicit CappedTextMap(std::size_t limit)
      : limit_(limit < kFree ? limit : kFree - 1) {}

  // The value of `key`, value-initialised when the key is new; nullptr for
  // a new key once the map holds `limit` keys.
  Value* FindOrAdd(std::string_view key) {
    const std::size_t hash = std::hash<std::string_view>{}(key);
    if (!slots_.empty()) {
      const std::size_t mask = slots_.size() - 1;
      for (std::size_t i = hash & mask; slots_[i] != kFree;
           i = (i + 1) & mask) {
        Entry& entry = entries_[slots_[i]];
        if (entry.hash == hash && KeyOf(entry) == key) return &entry.value;
      }
    }
    if (entries_.size() >= limit_ || key.size() > kMaxKeyBytes - keys_.size()) {
      return nullptr;
    }
    entries_.push_back({static_cast<std::uint32_t>(keys_.size()),
                        static_cast<std::uint32_t>(key.size()), hash, Value{}});
    keys_.append(key);
    // At most half full, so that a probe ends soon.
    if (entries_.size() * 2 > slots_.size()) {
      Rebuild(slots_.empty() ? kFirstSlots : slots_.size() * 2);
    } else {
      Place(entries_.size() - 1);
    }
    return &entries_.back().value;
  }

  std::size_t size() const { return entries_.size(); }

  // Calls visit(key, value) for every entry, in the order the keys came.
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (const Entry& entry : entries_) visit(KeyOf(entry), entry.value);
  }

  // Forgets every key and gives the memory back.
  void Release() {
    std::string().swap(keys_);
    std::deque<Entry>().swap(entries_);
    std::vector<std::uint32_t>().swap(slots_);
  }

 private:
  struct Entry {
    std::uint32_t offset;  // of the key in keys_
    std::uint32_t length;
    std::size_t hash;
    Value value;
  };

  static constexpr std::uint32_t kFree =
      std::numeric_limits<std::uint32_t>::max();
  // Offsets and lengths are 32 bits wide; the slots hold indexes below kFree.
  static constexpr std::size_t kMaxKeyBytes =
      std::numeric_limits<std::uint32_t>::max();
  static constexpr std::size_t kFirstSlots = 64;

  std::string_view KeyOf(const Entry& entry) const {
    return std::string_view(keys_).substr(entry.offset, entry.length);
  }

  void Place(std::size_t index) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = entries_[index].hash & mask;
    while (slots_[i] != kFree) i = (i + 1) & mask;
    slots_[i] = static_cast<std::uint32_t>(index);
  }

  void Rebuild(std::size_t slot_count) {
    slots_.assign(slot_count, kFree);
    for (std::size_t index = 0; index < entries_.size(); ++index) {
      Place(index);
    }
  }

  std::size_t limit_;
  std::string keys_;  // every key, one after another
  std::deque<Entry> entries_;
  std::vector<std::uint32_t> slots_;  // a power of two; kFree or an index
};

}  // namespace durvo

#endif  // DURVO_BASE_CAPPED_TEXT_MAP_H_
