#include "app/save_text.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/format.h"

namespace haulhold::app {

namespace {

using Json = nlohmann::ordered_json;

std::string Utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

template <class F>
Json Real(F v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  // Its shortest text "-0" would read back as the integer 0.
  if (v == 0 && std::signbit(v)) return Json(-0.0);
  // The shortest digits that read back to the same value, not the double's expansion.
  return Json::parse(engine::ToInvariant(v));
}

// {"type": ..., "value": ...}, with the names `save set` uses for the game's types.
Json Describe(const engine::nrbf::Value& value) {
  Json out = Json::object();
  std::visit(
      [&](const auto& x) {
        using X = std::decay_t<decltype(x)>;
        auto put = [&](const char* type, Json v) {
          out["type"] = type;
          out["value"] = std::move(v);
        };
        if constexpr (std::is_same_v<X, std::monostate>) put("null", nullptr);
        else if constexpr (std::is_same_v<X, bool>) put("bool", x);
        else if constexpr (std::is_same_v<X, int32_t>) put("int", x);
        else if constexpr (std::is_same_v<X, uint64_t>) put("uint64", x);
        else if constexpr (std::is_same_v<X, float>) put("float", Real(x));
        else if constexpr (std::is_same_v<X, double>) put("double", Real(x));
        else if constexpr (std::is_same_v<X, uint8_t>) put("byte", x);
        else if constexpr (std::is_same_v<X, int8_t>) put("sbyte", x);
        else if constexpr (std::is_same_v<X, int16_t>) put("short", x);
        else if constexpr (std::is_same_v<X, uint16_t>) put("ushort", x);
        else if constexpr (std::is_same_v<X, uint32_t>) put("uint", x);
        else if constexpr (std::is_same_v<X, int64_t>) put("long", x);
        else if constexpr (std::is_same_v<X, char32_t>) put("char", Utf8(x));
        else if constexpr (std::is_same_v<X, engine::nrbf::Decimal>) put("decimal", x.text);
        else if constexpr (std::is_same_v<X, engine::nrbf::TimeSpan>) put("timespan", x.ticks);
        else if constexpr (std::is_same_v<X, engine::nrbf::DateTime>) {
          put("datetime", x.Ticks());
          out["kind"] = x.Kind() == 1 ? "utc" : x.Kind() == 0 ? "unspecified" : "local";
        } else if constexpr (std::is_same_v<X, std::string>) put("string", x);
      },
      value.payload());
  return out;
}

}  // namespace

std::string EscapeControls(std::string_view text, bool c0) {
  std::string out;
  out.reserve(text.size());
  auto escape = [&](unsigned code) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04x", code);
    out += buffer;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if ((c0 && c < 0x20) || c == 0x7F) {
      escape(c);
    } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {  // U+0080 to U+009F in UTF-8
      escape(next);
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string SaveFileJson(const engine::nrbf::Dictionary& data) {
  if (data.Empty()) return "{}";
  // Entry by entry: an ordered JSON object looks each new key up among all before it,
  // which made a large file take minutes.
  std::string out = "{";
  const char* separator = "\n  ";
  for (const auto& [key, value] : data.Entries()) {
    out += separator;
    separator = ",\n  ";
    out += Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
    out += ": ";
    const std::string described = Describe(value).dump(2, ' ', false, Json::error_handler_t::replace);
    for (char c : described) {
      out += c;
      if (c == '\n') out += "  ";
    }
  }
  out += "\n}";
  // JSON escapes C0 itself; DEL and C1 it leaves as they are.
  return EscapeControls(out, false);
}

}  // namespace haulhold::app
