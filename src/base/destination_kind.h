#ifndef DURVO_BASE_DESTINATION_KIND_H_
#define DURVO_BASE_DESTINATION_KIND_H_

#include <cstdint>

namespace durvo {

// Kinds of destination, from the text in front of the number's first '-'.
enum DestinationKindCode : std::uint16_t {
  kDomestic = 1,
  kForeign = 2,
};

}  // namespace durvo

#endif  // DURVO_BASE_DESTINATION_KIND_H_
