#include "driver/call_state.h"

#include "zones/area_code_table.h"

namespace durvo {

CallState::CallState(Console& console_in, FileSystem& file_system_in)
    : console(console_in),
      file_system(file_system_in),
      area_codes(std::make_unique<AreaCodeTable>()) {}

CallState::~CallState() = default;

}  // namespace durvo
