#ifndef DURVO_ZONES_AREA_CODE_TABLE_H_
#define DURVO_ZONES_AREA_CODE_TABLE_H_

namespace durvo {

// Placeholder: the parsed area-code table and its cache live here.
class AreaCodeTable {};

}  // namespace durvo

#endif  // DURVO_ZONES_AREA_CODE_TABLE_H_
