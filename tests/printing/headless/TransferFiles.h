// TransferFiles.h: melting-curve text files as the conversion tests write them.
#pragma once

#include <string>

namespace printtest {

// An (X, Y) file: a header of columns columns, then one line per point of sets data sets, X of
// point i at x0 + i / 2 and Y = X / 1000 + set.
inline std::string XyText(int columns, int sets, int points, double x0 = 40) {
  std::string text = "h" + std::string(size_t(columns - 1), '\t') + "\r\n";
  for (int i = 0; i < points; ++i) {
    for (int s = 0; s < sets; ++s) {
      const double x = x0 + i * 0.5;
      text += "p\t" + std::to_string(x) + "\t" + std::to_string(x / 1000 + s) + "\t";
    }
    text += "\r\n";
  }
  return text;
}

// A time file of lines times 0, 0.5, 1.0 ...
inline std::string TimeText(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) text += std::to_string(i * 0.5) + "\n";
  return text;
}

}  // namespace printtest
