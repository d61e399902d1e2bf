// The check that a printf-style message text fits the values given with it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace rz {

// What a value given to a message text is, as far as printf cares.
enum class FormatArgKind { kInteger, kCharacter, kFloating, kString, kPointer, kOther };

template <typename T>
constexpr FormatArgKind KindOfFormatArg() {
  using D = std::remove_cv_t<std::decay_t<T>>;
  if constexpr (std::is_same_v<D, char>) {
    return FormatArgKind::kCharacter;
  } else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) {
    return FormatArgKind::kInteger;
  } else if constexpr (std::is_floating_point_v<D>) {
    return FormatArgKind::kFloating;
  } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*> ||
                       std::is_same_v<D, std::string> ||
                       std::is_same_v<D, std::string_view>) {
    return FormatArgKind::kString;
  } else if constexpr (std::is_pointer_v<D>) {
    return FormatArgKind::kPointer;
  } else {
    return FormatArgKind::kOther;
  }
}

// True when every conversion of `format` is well formed and takes a value of
// a fitting kind among the `count` values. Values beyond the conversions are
// allowed (a translation may leave one out). Refused: a stray "%", "%n",
// "*" widths, widths or precisions above 512, and mixing numbered ("%2$s")
// with plain conversions.
bool FormatFitsArguments(std::string_view format, const FormatArgKind* kinds,
                         size_t count);

// The same for values of the given types.
template <typename... Args>
bool FormatFits(std::string_view format) {
  if constexpr (sizeof...(Args) == 0) {
    return FormatFitsArguments(format, nullptr, 0);
  } else {
    static constexpr FormatArgKind kinds[] = {KindOfFormatArg<Args>()...};
    return FormatFitsArguments(format, kinds, sizeof...(Args));
  }
}

}  // namespace rz
