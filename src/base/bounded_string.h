#ifndef DURVO_BASE_BOUNDED_STRING_H_
#define DURVO_BASE_BOUNDED_STRING_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace durvo {

// A byte string of at most N characters. Assigning a longer text keeps its
// first N characters, which is how every field of a call is cut to size.
// Comparisons are exact: case and blanks count, nothing is trimmed.
template <std::size_t N>
class BoundedString {
 public:
  BoundedString() = default;
  BoundedString(std::string_view text) { assign(text); }  // NOLINT: implicit on purpose

  BoundedString& operator=(std::string_view text) {
    assign(text);
    return *this;
  }

  void assign(std::string_view text) {
    size_ = text.size() < N ? text.size() : N;
    text.copy(data_.data(), size_);
  }

  // Adds what still fits.
  void append(std::string_view text) {
    const std::size_t count = std::min(text.size(), N - size_);
    text.copy(data_.data() + size_, count);
    size_ += count;
  }

  void clear() { size_ = 0; }
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  std::string_view view() const { return {data_.data(), size_}; }
  std::string str() const { return std::string(view()); }
  operator std::string_view() const { return view(); }  // NOLINT: implicit on purpose

  friend bool operator==(const BoundedString& a, std::string_view b) {
    return a.view() == b;
  }

 private:
  std::array<char, N> data_{};
  std::size_t size_ = 0;
};

}  // namespace durvo

#endif  // DURVO_BASE_BOUNDED_STRING_H_
