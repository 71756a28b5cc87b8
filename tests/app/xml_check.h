/*
 * Reads the text twice and returns at the first problem found: one pass checks the bytes, the next
 * the markup. The markup pass keeps a stack of open element names: a start tag pushes its name, an
 * end tag must match the top and pops it, and a self-closing tag leaves the stack alone. A
 * document passes when the stack ends empty and a root was seen.
 */
#pragma once
// A strict little check of XML well-formedness, enough for the documents the game
// writes: one root element, tags closed in order, quoted attributes, text and values
// free of bare < and &, only the five named entities and numeric ones, UTF-8 throughout.
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace hh_test {

// "" when `doc` is well-formed, else what is wrong and where.
inline std::string XmlProblem(std::string_view doc) {
  auto at = [&](size_t i) { return " at " + std::to_string(i); };
  // UTF-8 first: every byte part of a well-formed sequence.
  for (size_t i = 0; i < doc.size();) {
    auto c = static_cast<unsigned char>(doc[i]);
    // The lead byte's high bits give the length: 0xC3 shifted by 5 is 0x6, so n is 2. A
    // continuation byte such as 0x80 fits no pattern and gives 0.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // The length is checked before the loop below reads doc[i + k], so a sequence cut off by the
    // end is reported instead of read past.
    if (n == 0 || i + n > doc.size()) return "a byte that is no UTF-8" + at(i);
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(doc[i + k]) & 0xC0) != 0x80) return "a broken UTF-8 sequence" + at(i);
    if (n == 1 && c < 0x20 && c != '\t' && c != '\n' && c != '\r') return "a control character" + at(i);
    i += n;
  }
  // Expects i on an & and takes what stands before the next ; as the name: "&#65;" gives "#65" and
  // passes, "&#;" is too short, and "&#x41;" fails because x is no decimal digit.
  auto entityOk = [&](size_t i) {
    size_t end = doc.find(';', i);
    if (end == std::string_view::npos) return false;
    std::string_view name = doc.substr(i + 1, end - i - 1);
    if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos") return true;
    if (name.size() < 2 || name[0] != '#') return false;
    for (char ch : name.substr(1))
      if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
    return true;
  };
  auto isName = [](char ch) {
    return std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '_' || ch == ':' || ch == '.';
  };
  std::vector<std::string> open;
  bool rootSeen = false;
  size_t i = 0;
  if (doc.starts_with("<?xml")) {
    i = doc.find("?>");
    if (i == std::string_view::npos) return "an unclosed declaration";
    i += 2;
  }
  while (i < doc.size()) {
    char ch = doc[i];
    if (ch == '&') {
      // Steps over the & alone; the entity's name and ; are then read as ordinary text.
      if (!entityOk(i)) return "a bare &" + at(i);
      ++i;
      continue;
    }
    if (ch == '>') return "a bare >" + at(i);
    if (ch != '<') {
      if (open.empty() && !std::isspace(static_cast<unsigned char>(ch))) return "text outside the root" + at(i);
      ++i;
      continue;
    }
    if (doc.substr(i, 2) == "</") {
      size_t end = doc.find('>', i);
      if (end == std::string_view::npos) return "an unclosed end tag" + at(i);
      std::string name(doc.substr(i + 2, end - i - 2));
      if (open.empty() || open.back() != name) return "</" + name + "> closes nothing open" + at(i);
      open.pop_back();
      i = end + 1;
      continue;
    }
    // A start tag: its name, its attributes, then > or />.
    size_t j = i + 1;
    while (j < doc.size() && isName(doc[j])) ++j;
    if (j == i + 1) return "a tag without a name" + at(i);
    std::string name(doc.substr(i + 1, j - i - 1));
    // rootSeen stays set after the root closes, so an empty stack here means a new element beside
    // it.
    if (open.empty() && rootSeen) return "a second root element" + at(i);
    std::vector<std::string> attributes;
    for (;;) {
      while (j < doc.size() && std::isspace(static_cast<unsigned char>(doc[j]))) ++j;
      if (j >= doc.size()) return "an unclosed tag" + at(i);
      // Leaves with j on > or on the / of />, which decides below whether the name is pushed.
      if (doc[j] == '>' || doc.substr(j, 2) == "/>") break;
      size_t k = j;
      while (k < doc.size() && isName(doc[k])) ++k;
      // k + 1 is tested against the end before doc[k + 1] is read. In a="1" j is on a, k on = and
      // the value starts at k + 2.
      if (k == j || k + 1 >= doc.size() || doc[k] != '=' || (doc[k + 1] != '"' && doc[k + 1] != '\''))
        return "an attribute that is no name=\"value\"" + at(j);
      std::string attribute(doc.substr(j, k - j));
      for (const std::string& a : attributes)
        if (a == attribute) return "the attribute " + attribute + " twice" + at(j);
      attributes.push_back(attribute);
      char quote = doc[k + 1];
      size_t end = doc.find(quote, k + 2);
      if (end == std::string_view::npos) return "an unclosed attribute value" + at(k);
      for (size_t v = k + 2; v < end; ++v) {
        if (doc[v] == '<') return "a < in an attribute value" + at(v);
        if (doc[v] == '&' && !entityOk(v)) return "a bare & in an attribute value" + at(v);
      }
      j = end + 1;
    }
    rootSeen = true;
    if (doc[j] == '/') {
      i = j + 2;
    } else {
      open.push_back(name);
      i = j + 1;
    }
  }
  if (!open.empty()) return "<" + open.back() + "> is never closed";
  if (!rootSeen) return "no root element";
  return "";
}

}  // namespace hh_test
