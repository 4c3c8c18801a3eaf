#ifndef DURVO_LOG_INDEX_TEXT_H_
#define DURVO_LOG_INDEX_TEXT_H_

#include <cstddef>
#include <string_view>

namespace durvo {

// How much of a file tells whether it is an index of this tool's: some
// eight records.
inline constexpr std::size_t kIndexHeadBytes = 4096;

// Whether `head`, the first bytes of a file, is what the scan writes into
// the index and leaves there when a run is killed: records of four log
// lines, a Mailing, a Dialling and a Connected line and the line that
// closed the call (any line), each ended by CR LF or LF. Empty is an index
// too, the one every finished run leaves. `whole`: `head` is the whole
// file, which then ends with a line end; otherwise its last line may be
// cut, as a kill cuts a write between two pages.
bool LooksLikeIndex(std::string_view head, bool whole);

}  // namespace durvo

#endif  // DURVO_LOG_INDEX_TEXT_H_
