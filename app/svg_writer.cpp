/*
 * Builds an SVG document as text. Each drawing call appends one element to body_, so later shapes
 * paint over earlier ones, and Document wraps the body in a root element sized from the
 * constructor's width and height. Coordinates pass through Num and the caller's strings through
 * EscapeXml, which steps through them with Utf8Length. Document leaves the body unchanged, so it
 * can be called more than once and drawing may continue afterwards.
 */
#include "app/svg_writer.h"

#include <cstdio>

namespace haulhold::app {

namespace {

// Short and locale-free: "12.5", "0", "-3".
std::string Num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  // 100 arrives as "100.00": stripping zeros stops at the point, which protects the zeros of the
  // whole part, and the point goes next.
  std::string s = buffer;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A small negative such as -0.001 rounds to "-0.00" and would otherwise be left as "-0".
  if (s == "-0") s = "0";
  return s;
}

// The length of the well-formed UTF-8 sequence at text[i], 0 when there is none.
size_t Utf8Length(std::string_view text, size_t i) {
  auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char c = at(i);
  // The lead byte's high bits give the length: 0xE2 starts a sequence of three. A continuation
  // byte (10xxxxxx) cannot lead and gives 0.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  // Has to come before the loop, which reads up to text[i + n - 1].
  if (n == 0 || i + n > text.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((at(i + k) & 0xC0) != 0x80) return 0;
  // Overlong forms, surrogates and code points past U+10FFFF are not characters either.
  if (n == 2 && c < 0xC2) return 0;
  // After 0xE0 a second byte below 0xA0 is an overlong form; after 0xED one from 0xA0 up is a
  // surrogate.
  if (n == 3 && ((c == 0xE0 && at(i + 1) < 0xA0) || (c == 0xED && at(i + 1) >= 0xA0))) return 0;
  if (n == 4 && ((c == 0xF0 && at(i + 1) < 0x90) || c > 0xF4 || (c == 0xF4 && at(i + 1) >= 0x90))) return 0;
  return n;
}

}  // namespace

std::string EscapeXml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t n = Utf8Length(text, i);
    if (n == 0) {
      out += '?';  // a byte that is no character
      ++i;
      continue;
    }
    if (n > 1) {
      out.append(text.substr(i, n));
      i += n;
      continue;
    }
    char c = text[i++];
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: {
        auto u = static_cast<unsigned char>(c);
        // The conditional binds more loosely than ||, so either test selects the space.
        out += (u < 0x20 && c != '\t' && c != '\n' && c != '\r') || u == 0x7f ? ' ' : c;
      }
    }
  }
  return out;
}

SvgWriter::SvgWriter(double width, double height) : width_(width), height_(height) {}

void SvgWriter::Rect(double x, double y, double width, double height, std::string_view fill, double opacity) {
  body_ += "  <rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(width) + "\" height=\"" + Num(height) +
           "\" fill=\"" + EscapeXml(fill) + "\"";
  if (opacity < 1) body_ += " fill-opacity=\"" + Num(opacity) + "\"";
  body_ += "/>\n";
}

void SvgWriter::Line(double x1, double y1, double x2, double y2, std::string_view stroke, double width, bool dashed) {
  body_ += "  <line x1=\"" + Num(x1) + "\" y1=\"" + Num(y1) + "\" x2=\"" + Num(x2) + "\" y2=\"" + Num(y2) +
           "\" stroke=\"" + EscapeXml(stroke) + "\" stroke-width=\"" + Num(width) + "\"";
  if (dashed) body_ += " stroke-dasharray=\"4 3\"";
  body_ += "/>\n";
}

void SvgWriter::Circle(double cx, double cy, double r, std::string_view fill) {
  body_ += "  <circle cx=\"" + Num(cx) + "\" cy=\"" + Num(cy) + "\" r=\"" + Num(r) + "\" fill=\"" + EscapeXml(fill) +
           "\"/>\n";
}

void SvgWriter::Text(double x, double y, std::string_view text, double size, Anchor anchor, std::string_view fill,
                     double angle) {
  // Indexed by the enum's value, so the order must match Anchor.
  static constexpr const char* kAnchors[] = {"start", "middle", "end"};
  body_ += "  <text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" font-size=\"" + Num(size) + "\" text-anchor=\"" +
           kAnchors[static_cast<int>(anchor)] + "\" fill=\"" + EscapeXml(fill) + "\"";
  // Without the centre x, y, SVG would rotate about the origin and move the text away from its
  // place.
  if (angle != 0) body_ += " transform=\"rotate(" + Num(angle) + " " + Num(x) + " " + Num(y) + ")\"";
  body_ += ">" + EscapeXml(text) + "</text>\n";
}

std::string SvgWriter::Document() const {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         Num(width_) + "\" height=\"" + Num(height_) + "\" viewBox=\"0 0 " + Num(width_) + " " + Num(height_) +
         "\" font-family=\"DejaVu Sans, sans-serif\">\n" + body_ + "</svg>\n";
}

}  // namespace haulhold::app
