#include "platform/xml_check.h"

namespace durvo {
namespace {

// Names and values beyond these are no workbook's: a lost piece has run two
// of them together.
constexpr std::size_t kMaxName = 64;
constexpr std::size_t kMaxDepth = 32;
constexpr std::size_t kMaxRowDigits = 9;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9') || c == ':' || c == '_' || c == '-' ||
         c == '.';
}

}  // namespace

void XmlCheck::Feed(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && !failed_) {
    // Text inside the root and attribute values are most of a sheet: they
    // are skipped to the byte that ends them.
    if (state_ == State::kText && !open_.empty()) {
      const std::size_t end = text.find('<', at);
      if (end == std::string_view::npos) return;
      at = end;
    } else if (state_ == State::kValue &&
               !(rows_in_sequence_ && name_ == "row" && attribute_ == "r")) {
      const char ends[] = {quote_, '<', '\0'};
      const std::size_t end = text.find_first_of(ends, at);
      if (end == std::string_view::npos) return;
      at = end;
    }
    Step(text[at++]);
  }
}

bool XmlCheck::Whole() const {
  return !failed_ && root_done_ && open_.empty() && state_ == State::kText;
}

void XmlCheck::StartElement() {
  if (root_done_ || open_.size() == kMaxDepth) return Fail();
  if (name_ == "row" && rows_in_sequence_) {
    if (!row_number_seen_) return Fail();
    row_number_seen_ = false;
  }
  open_.push_back(name_);
}

void XmlCheck::Step(char c) {
  switch (state_) {
    case State::kText:
      if (c == '<') {
        state_ = State::kOpen;
      } else if (open_.empty() && !IsSpace(c)) {
        Fail();  // text outside the root element
      }
      return;
    case State::kOpen:
      name_.clear();
      if (c == '?') {
        if (!open_.empty() || root_done_) return Fail();
        previous_ = 0;
        state_ = State::kDeclaration;
      } else if (c == '/') {
        state_ = State::kCloseName;
      } else if (IsNameChar(c)) {
        name_ += c;
        state_ = State::kName;
      } else {
        Fail();
      }
      return;
    case State::kName:
      if (IsNameChar(c)) {
        if (name_.size() == kMaxName) return Fail();
        name_ += c;
      } else if (IsSpace(c)) {
        state_ = State::kInTag;
      } else if (c == '>') {
        StartElement();
        state_ = State::kText;
      } else if (c == '/') {
        state_ = State::kEmptyEnd;
      } else {
        Fail();
      }
      return;
    case State::kInTag:
      if (IsSpace(c)) return;
      if (c == '>') {
        StartElement();
        state_ = State::kText;
      } else if (c == '/') {
        state_ = State::kEmptyEnd;
      } else if (IsNameChar(c)) {
        attribute_.assign(1, c);
        state_ = State::kAttribute;
      } else {
        Fail();
      }
      return;
    case State::kAttribute:
      if (IsNameChar(c)) {
        if (attribute_.size() == kMaxName) return Fail();
        attribute_ += c;
      } else if (c == '=') {
        state_ = State::kBeforeValue;
      } else if (IsSpace(c)) {
        state_ = State::kEquals;
      } else {
        Fail();
      }
      return;
    case State::kEquals:
      if (c == '=') {
        state_ = State::kBeforeValue;
      } else if (!IsSpace(c)) {
        Fail();
      }
      return;
    case State::kBeforeValue:
      if (c == '"' || c == '\'') {
        quote_ = c;
        value_.clear();
        state_ = State::kValue;
      } else if (!IsSpace(c)) {
        Fail();
      }
      return;
    case State::kValue:
      if (c == quote_) {
        if (rows_in_sequence_ && name_ == "row" && attribute_ == "r") {
          std::uint64_t row = 0;
          if (value_.empty()) return Fail();
          for (const char digit : value_) {
            row = row * 10 + static_cast<std::uint64_t>(digit - '0');
          }
          if (row != last_row_ + 1) return Fail();
          last_row_ = row;
          row_number_seen_ = true;
        }
        state_ = State::kInTag;
      } else if (c == '<') {
        Fail();
      } else if (rows_in_sequence_ && name_ == "row" && attribute_ == "r") {
        if (c < '0' || c > '9' || value_.size() == kMaxRowDigits) {
          return Fail();
        }
        value_ += c;
      }
      return;
    case State::kEmptyEnd:
      if (c != '>') return Fail();
      StartElement();
      if (failed_) return;
      open_.pop_back();
      if (open_.empty()) root_done_ = true;
      state_ = State::kText;
      return;
    case State::kCloseName:
      if (IsNameChar(c)) {
        if (name_.size() == kMaxName) return Fail();
        name_ += c;
        return;
      }
      state_ = State::kAfterClose;
      [[fallthrough]];
    case State::kAfterClose:
      if (IsSpace(c)) return;
      if (c != '>' || open_.empty() || open_.back() != name_) return Fail();
      open_.pop_back();
      if (open_.empty()) root_done_ = true;
      state_ = State::kText;
      return;
    case State::kDeclaration:
      if (previous_ == '?' && c == '>') state_ = State::kText;
      previous_ = c;
      return;
  }
}

}  // namespace durvo
