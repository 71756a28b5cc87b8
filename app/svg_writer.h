#pragma once
// A small SVG writer: shapes and texts appended in drawing order, the document as
// text. Every attribute and text is escaped, so whatever a level is called the file
// stays well-formed XML.
#include <string>
#include <string_view>

namespace haulhold::app {

// `text` with &, <, >, " and ' as entities; control characters other than tab and
// line breaks, which XML cannot hold, become spaces, and bytes that are no UTF-8 "?".
std::string EscapeXml(std::string_view text);

class SvgWriter {
 public:
  SvgWriter(double width, double height);

  // Colours as SVG takes them ("#2978ff", "none"); an `opacity` below 1 fades the fill.
  void Rect(double x, double y, double width, double height, std::string_view fill, double opacity = 1);
  void Line(double x1, double y1, double x2, double y2, std::string_view stroke, double width = 1,
            bool dashed = false);
  void Circle(double cx, double cy, double r, std::string_view fill);
  enum class Anchor { Start, Middle, End };
  // `angle` turns the text about its anchor point, degrees clockwise.
  void Text(double x, double y, std::string_view text, double size, Anchor anchor = Anchor::Start,
            std::string_view fill = "#222222", double angle = 0);

  std::string Document() const;

 private:
  double width_, height_;
  std::string body_;
};

}  // namespace haulhold::app
