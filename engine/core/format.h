#pragma once
// Text in the game's invariant form: "{0}" placeholders filled in order,
// numbers with a point and no grouping, "{0:F}" with two decimals, "{0:F3}" with three.
#include <charconv>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

namespace detail {

std::string FormatFloat(double v, bool isSingle, std::string_view style);
std::string FormatInteger(long long v, std::string_view style);
std::string FormatUnsigned(unsigned long long v, std::string_view style);

template <class T>
std::string ToText(const T& v, std::string_view style) {
  using U = std::decay_t<T>;
  if constexpr (std::is_same_v<U, bool>) {
    return v ? "True" : "False";
  } else if constexpr (std::is_same_v<U, char>) {
    return std::string(1, v);
  } else if constexpr (std::is_floating_point_v<U>) {
    return FormatFloat(static_cast<double>(v), std::is_same_v<U, float>, style);
  } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
    return FormatInteger(static_cast<long long>(v), style);
  } else if constexpr (std::is_integral_v<U>) {
    return FormatUnsigned(static_cast<unsigned long long>(v), style);
  } else if constexpr (std::is_enum_v<U>) {
    return FormatInteger(static_cast<long long>(v), style);
  } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
    return std::string(std::string_view(v));
  } else {
    return v.ToString();
  }
}

std::string FormatWith(std::string_view fmt, const std::string* args, size_t count);

}  // namespace detail

// Format("Kovo - Commiting at frame {0}", 12) -> "Kovo - Commiting at frame 12".
// "{{" and "}}" print single braces; a placeholder without an argument prints as written.
template <class... Args>
std::string Format(std::string_view fmt, const Args&... args) {
  // Each argument is rendered per placeholder, because the style may differ per use.
  struct Arg {
    std::string (*render)(const void*, std::string_view);
    const void* value;
  };
  const Arg list[] = {Arg{[](const void* p, std::string_view style) {
                            return detail::ToText(*static_cast<const Args*>(p), style);
                          },
                          &args}...,
                      Arg{nullptr, nullptr}};
  std::string out;
  out.reserve(fmt.size() + 16);
  for (size_t i = 0; i < fmt.size(); ++i) {
    char c = fmt[i];
    if (c == '{' && i + 1 < fmt.size() && fmt[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    if (c == '}' && i + 1 < fmt.size() && fmt[i + 1] == '}') {
      out += '}';
      ++i;
      continue;
    }
    if (c == '{') {
      size_t close = fmt.find('}', i);
      if (close != std::string_view::npos) {
        std::string_view body = fmt.substr(i + 1, close - i - 1);
        std::string_view index = body, style;
        if (size_t colon = body.find(':'); colon != std::string_view::npos) {
          index = body.substr(0, colon);
          style = body.substr(colon + 1);
        }
        size_t n = 0;
        auto [ptr, ec] = std::from_chars(index.data(), index.data() + index.size(), n);
        if (ec == std::errc() && ptr == index.data() + index.size() && !index.empty() && n < sizeof...(Args)) {
          out += list[n].render(list[n].value, style);
          i = close;
          continue;
        }
      }
    }
    out += c;
  }
  return out;
}

// The number in invariant text: shortest digits that read back to the same value.
std::string ToInvariant(float v);
std::string ToInvariant(double v);

}  // namespace engine
