// The typed records of the data files as one family: decode<T> takes a
// record of T's file apart, encode builds one. Each file family's header
// declares the record types it defines these for (ChartRecord in chart.h,
// HistoryRecord in history.h, ...), so generic code such as the record
// cursor reads any of them by type.
#pragma once

#include <string>
#include <string_view>

namespace gl::files {

template <typename Record>
Record decode(std::string_view record);

}  // namespace gl::files
