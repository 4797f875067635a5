#include "app/desktop/core/path_elision.h"

#include <cstddef>
#include <vector>

namespace tessaly::app {

namespace {

constexpr std::string_view kEllipsis = "...";

bool IsDelimiter(char c) {
  return c == '\\' || c == '/';
}

// The path cut after each delimiter: every piece but perhaps the last ends with its delimiter.
std::vector<std::string_view> Pieces(std::string_view path) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (IsDelimiter(path[i])) {
      pieces.push_back(path.substr(start, i + 1 - start));
      start = i + 1;
    }
  }
  if (start < path.size()) pieces.push_back(path.substr(start));
  return pieces;
}

std::string Joined(const std::vector<std::string_view>& pieces, std::size_t head,
                   std::size_t tail, char delimiter) {
  std::string text;
  for (std::size_t i = 0; i < head; ++i) text += pieces[i];
  text += kEllipsis;
  text += delimiter;
  for (std::size_t i = pieces.size() - tail; i < pieces.size(); ++i) text += pieces[i];
  return text;
}

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Where each character (code point) of a UTF-8 text begins, and the text's end.
std::vector<std::size_t> CharacterStarts(std::string_view text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!IsContinuationByte(text[i])) starts.push_back(i);
  starts.push_back(text.size());
  return starts;
}

// The most characters of both ends around "..." that fit, the end growing first.
std::string ElideCharacters(std::string_view text, int width, const TextWidth& measure) {
  const std::vector<std::size_t> starts = CharacterStarts(text);
  const std::size_t count = starts.size() - 1;
  const auto shown = [&](std::size_t head, std::size_t tail) {
    std::string s(text.substr(0, starts[head]));
    s += kEllipsis;
    s += text.substr(starts[count - tail]);
    return s;
  };
  std::size_t head = 0, tail = 0;
  for (bool grew = true; grew && head + tail < count;) {
    grew = false;
    if (head + tail < count && measure(shown(head, tail + 1)) <= width) {
      ++tail;
      grew = true;
    }
    if (head + tail < count && measure(shown(head + 1, tail)) <= width) {
      ++head;
      grew = true;
    }
  }
  return shown(head, tail);
}

}  // namespace

std::string ElidePathMiddle(const std::string& path, int width, const TextWidth& measure) {
  if (measure(path) <= width) return path;
  const std::vector<std::string_view> pieces = Pieces(path);
  char delimiter = '\\';
  for (char c : path) {
    if (IsDelimiter(c)) {
      delimiter = c;
      break;
    }
  }
  // Some folder must be left out for "..." to stand for it.
  if (pieces.size() < 3 || measure(Joined(pieces, 1, 1, delimiter)) > width)
    return ElideCharacters(path, width, measure);
  std::size_t head = 1, tail = 1;
  // The last folders grow first: they tell which save folder it is.
  for (bool grew = true; grew;) {
    grew = false;
    if (head + tail + 1 < pieces.size() &&
        measure(Joined(pieces, head, tail + 1, delimiter)) <= width) {
      ++tail;
      grew = true;
    }
    if (head + tail + 1 < pieces.size() &&
        measure(Joined(pieces, head + 1, tail, delimiter)) <= width) {
      ++head;
      grew = true;
    }
  }
  return Joined(pieces, head, tail, delimiter);
}

}  // namespace tessaly::app
