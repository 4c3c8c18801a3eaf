#ifndef DURVO_LOG_INDEX_RECORD_H_
#define DURVO_LOG_INDEX_RECORD_H_

#include <string_view>

namespace durvo {

// One call of the index: the four log lines the scan keeps of a connected
// dial-out, each at most 120 characters, in this order. The index file
// holds them as four lines; the record reader takes them apart.
struct IndexRecord {
  std::string_view mailing;    // "Mailing": heads the call's entry
  std::string_view dialling;   // "Dialling": the number dialled
  std::string_view connected;  // "Connected": the hour the connection began
  std::string_view closing;    // "Connection " or "Mail failed": duration
};

}  // namespace durvo

#endif  // DURVO_LOG_INDEX_RECORD_H_
