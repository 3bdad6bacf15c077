// PanelTextFile.cpp: the old whitespace-separated text form of a panel file.
#include <cctype>
#include <charconv>
#include <cstring>
#include <utility>
#include <vector>

#include "core/FileIO.h"
#include "core/TextEncoding.h"
#include "panels/ClPanel.h"
#include "panels/PanelFiles.h"
#include "panels/PanelMessages.h"
#include "panels/PanelText.h"
#include "panels/PanelValues.h"
#include "panels/St_Peak.h"
#include "panels/XmlFileLoad.h"

namespace {

constexpr const char* kHeaderWord = "Corvanthiles_Panel";
constexpr size_t kNameLineLength = 62;
// A bin of which only the first number reads is kept: one digit and a separator.
constexpr size_t kMinBinBytes = 2;

// Reads the way the C run time's scanf does: a conversion skips white space first, and one that
// fails consumes nothing more, so the next one starts at the same place.
class TextScanner {
 public:
  explicit TextScanner(std::string_view text) : s_(text) {}
  void SkipSpace() { while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_; }
  bool Word(std::string& out) {
    SkipSpace();
    size_t b = i_;
    wordStart_ = b;
    while (i_ < s_.size() && !std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    out.assign(s_.substr(b, i_ - b));
    return i_ > b;
  }
  bool Int(int32_t& out) {
    SkipSpace();
    size_t j = i_;
    if (j < s_.size() && (s_[j] == '+' || s_[j] == '-')) ++j;
    size_t digits = j;
    while (j < s_.size() && std::isdigit(static_cast<unsigned char>(s_[j]))) ++j;
    if (j == digits) return false;
    int64_t v = 0;
    std::from_chars(s_.data() + digits, s_.data() + j, v);
    out = static_cast<int32_t>(s_[i_] == '-' ? -v : v);
    i_ = j;
    return true;
  }
  bool Float(float& out) {
    SkipSpace();
    wordStart_ = i_;
    size_t j = i_;
    if (j < s_.size() && s_[j] == '+') ++j;
    double v = 0;
    auto r = std::from_chars(s_.data() + j, s_.data() + s_.size(), v, std::chars_format::general);
    if (r.ptr == s_.data() + j) return false;
    out = static_cast<float>(v);
    i_ = static_cast<size_t>(r.ptr - s_.data());
    return true;
  }
  size_t Remaining() const { return s_.size() - i_; }
  // The last word or number as the file has it.
  std::string LastItemText() const { return std::string(s_.substr(wordStart_, i_ - wordStart_)); }
  // The 1-based line of the last word or number read; they are asked for in reading order, so
  // the count goes on from the last one.
  size_t LineOfLastWord() {
    for (; counted_ < wordStart_; ++counted_)
      if (s_[counted_] == '\n') ++line_;
    return line_;
  }
  // The rest of the current line, its line break consumed.
  std::string RestOfLine() {
    size_t b = i_;
    while (i_ < s_.size() && s_[i_] != '\n' && s_[i_] != '\r') ++i_;
    std::string line(s_.substr(b, i_ - b));
    if (i_ < s_.size() && s_[i_] == '\r') ++i_;
    if (i_ < s_.size() && s_[i_] == '\n') ++i_;
    return line;
  }

 private:
  std::string_view s_;
  size_t i_ = 0;
  size_t wordStart_ = 0;
  size_t counted_ = 0;
  size_t line_ = 1;
};

std::string OneWord(const char* text) {
  std::string word = text;
  for (char& c : word)
    if (std::isspace(static_cast<unsigned char>(c))) c = '_';
  return word;
}

std::string SixDecimals(float v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, double(v), std::chars_format::fixed, 6);
  return std::string(buf, r.ptr);
}

}  // namespace

bool LoadPanelTextFile(ClPanel& panel, const std::string& fileName) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!FileIO::ReadAll(fileName, bytes, error, kMaxTextPanelBytes) || !DecodeTextBytes(bytes, error)) {
    PanelMessageBox(fileName + ": " + error + "; the panel is not read.", "Error", 0);
    return false;
  }
  TextScanner in(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  std::string word;
  if (!in.Word(word) || word != kHeaderWord) {
    PanelMessageBox(fileName + ": not a panel file: it does not begin with \"" + std::string(kHeaderWord) +
                        "\"; the panel is not read.",
                    "Error", 0);
    return false;
  }
  // Read into a copy: a file refused part-way leaves the panel as it was.
  ClPanel read;
  read.Assign(panel);
  read.Loci.Clear();
  // The header's "%s\n" skips every blank and empty line after the word; a name on the header
  // line itself is therefore read as the name.
  in.SkipSpace();
  read.PanelName = paneltext::Trim(in.RestOfLine().substr(0, kNameLineLength));

  std::string name;
  int32_t dye = 0, count = 0;
  uint64_t bins = 0;
  St_LeftOutMarkers leftOut;
  while (in.Word(name)) {
    const size_t nameLine = in.LineOfLastWord();
    if (!in.Int(dye) || !in.Int(count)) break;
    // A count beyond what the rest of the file can hold comes from a damaged file.
    if (count > 0 && static_cast<uint64_t>(count) > in.Remaining() / kMinBinBytes + 1) {
      PanelMessageBox(fileName + ": marker '" + name + "' claims " + std::to_string(count) +
                          " bins, more than the rest of the file can hold; the panel is not read.",
                      "Error", 0);
      return false;
    }
    if (read.Loci.GetCount() == kMaxPanelMarkers) {
      PanelMessageBox(fileName + ": more than " + std::to_string(kMaxPanelMarkers) +
                          " markers, more than a panel may hold; the panel is not read.",
                      "Error", 0);
      return false;
    }
    ClLocus* m = read.Loci.AddNew();
    // The name as the saved panel gives it back: cut at a NUL, and without the control
    // characters and blanks the XML reader trims.
    const std::string title = paneltext::Trim(std::string(name.c_str()).substr(0, sizeof m->MarkerTitle - 1));
    m->Reset(title.c_str(), dye, 1);
    if (count > 0 && !BinsFitAFile(bins + uint64_t(count))) {
      PanelMessageBox(fileName + ": " + std::to_string(bins + uint64_t(count)) + " bins, more than a panel file of " +
                          std::to_string(paneltext::kMaxXmlBytes) + " bytes holds; the panel is not read.",
                      "Error", 0);
      return false;
    }
    for (int32_t k = 0; k < count; ++k) {
      St_Allele* b = m->AddNew();
      std::string label;
      // As "%f%f%f%f%s": what converts is kept, the rest of the bin stays at its defaults.
      // Each number read must be in range: the panel is refused with the line of one that is not.
      const struct {
        float* field;
        En_PanelValue kind;
      } numbers[] = {{&b->DefSize, En_PanelValue::BinSize},
                     {&b->Size, En_PanelValue::BinSize},
                     {&b->Left_Binning, En_PanelValue::BinWidth},
                     {&b->Right_Binning, En_PanelValue::BinWidth}};
      int read = 0;
      for (const auto& number : numbers) {
        if (!in.Float(*number.field)) break;
        ++read;
        if (!PanelValueInRange(number.kind, *number.field)) {
          PanelMessageBox(fileName + ": line " + std::to_string(in.LineOfLastWord()) + ": " +
                              PanelValueRefusal(number.kind, in.LastItemText()) + " in marker '" +
                              m->MarkerTitle + "'; the panel is not read.",
                          "Error", 0);
          return false;
        }
      }
      if (read == 4) in.Word(label);
      if (read == 0) {
        // Nothing was consumed, so every further bin of this marker would read nothing too.
        m->Remove(b);
        break;
      }
      ++bins;
      if (label == "NULL") label.clear();
      std::memset(b->Label, 0, sizeof b->Label);
      std::memcpy(b->Label, label.data(), std::min(label.size(), sizeof b->Label - 1));
    }
    // What the saved panel would lose at the next start goes now, with a word, the rest stays:
    // a marker without a name can be neither called nor matched, and one of a dye the program
    // does not have would index past its dye tables. The file counts dyes from 0.
    if (m->MarkerTitle[0] == '\0') {
      leftOut.nameless.push_back(nameLine);
      read.Loci.Remove(m);
    } else if (dye < 0 || dye >= kDyeCount) {
      leftOut.AddBad(nameLine, "dye " + std::to_string(dye) + " is not one of the dyes 0 to " +
                                   std::to_string(kDyeCount - 1) + "; marker '" + m->MarkerTitle + "'");
      read.Loci.Remove(m);
    }
  }
  if (!leftOut.nameless.empty() && read.Loci.GetCount() == 0) {
    if (!leftOut.badLines.empty()) PanelMessageBox(fileName + ", " + leftOut.BadText() + ".", "Error", 0);
    PanelMessageBox(fileName + ": " + NamelessMarkersText(leftOut.nameless) + ", and no other; the panel is not read.",
                    "Error", 0);
    return false;
  }
  std::string why;
  if (!PanelFitsItsFile(read, why)) {
    PanelMessageBox(fileName + ": " + why + "; the panel is not read.", "Error", 0);
    return false;
  }
  if (const std::string notice = leftOut.Notice(fileName); !notice.empty()) PanelMessageBox(notice, "Error", 0);
  read.SortLoci();
  panel = std::move(read);
  return true;
}

std::string BuildPanelText(const ClPanel& panel) {
  std::string t = std::string(kHeaderWord) + "\r\n" + panel.PanelName + "\r\n\r\n";
  for (const ClLocus* m : panel.Loci.GetVector()) {
    t += OneWord(m->MarkerTitle) + "\r\n" + std::to_string(m->DyeIndex) + "\t" + std::to_string(m->GetCount()) + "\r\n";
    for (const St_Allele* b : m->GetVector()) {
      t += SixDecimals(b->DefSize) + "\t" + SixDecimals(b->Size) + "\t" + SixDecimals(b->Left_Binning) + "\t" +
           SixDecimals(b->Right_Binning) + "\t";
      t += (b->Label[0] ? OneWord(b->Label) : std::string("NULL")) + "\r\n";
    }
    t += "\r\n";
  }
  return t;
}

bool SavePanelTextFile(const ClPanel& panel, const std::string& fileName) {
  if (paneltext::Trim(panel.PanelName).empty()) return false;
  std::string why;
  if (!PanelValuesFit(panel, why)) {
    PanelMessageBox("Cannot save panel file " + fileName + ": " + why, "Error", 0);
    return false;
  }
  const std::string text = BuildPanelText(panel);
  if (text.size() > kMaxTextPanelBytes) {
    PanelMessageBox("Cannot save panel file " + fileName + ": " + std::to_string(text.size()) +
                        " bytes, more than the " + std::to_string(kMaxTextPanelBytes) + " a text panel may hold",
                    "Error", 0);
    return false;
  }
  std::string error;
  if (FileIO::WriteAtomically(fileName, text, error)) return true;
  PanelMessageBox("Cannot save panel file " + fileName + ": " + error, "Error", 0);
  return false;
}

bool BinsFitAFile(uint64_t bins) {
  static const uint64_t shortest = MinAlleleXmlBytes();
  return bins <= paneltext::kMaxXmlBytes / shortest;
}

bool PanelFitsItsFile(const ClPanel& panel, std::string& why) {
  if (!PanelValuesFit(panel, why)) return false;
  const int markers = panel.Loci.GetCount();
  if (markers > kMaxPanelMarkers) {
    why = std::to_string(markers) + " markers, more than the " + std::to_string(kMaxPanelMarkers) + " a panel may hold";
    return false;
  }
  const uint64_t bytes = PanelXmlBytes(panel);
  if (bytes > paneltext::kMaxXmlBytes) {
    why = "saved it would be " + std::to_string(bytes) + " bytes, more than the " +
          std::to_string(paneltext::kMaxXmlBytes) + " a panel file may hold";
    return false;
  }
  return true;
}

namespace {
// The extension from the last "." behind the last separator, compared with ".XML" in any case.
bool IsXmlFileName(const std::string& fileName) {
  std::string leaf = fileName.substr(fileName.find_last_of("/\\:") + 1);
  size_t dot = leaf.rfind('.');
  return dot != std::string::npos && paneltext::EqualsNoCase(leaf.substr(dot), ".XML");
}
}  // namespace

bool LoadPanelFile(ClPanel& panel, const std::string& fileName) {
  return IsXmlFileName(fileName) ? LoadPanelXmlFile(panel, fileName) : LoadPanelTextFile(panel, fileName);
}

bool SavePanelFile(ClPanel& panel, const std::string& fileName) {
  panel.SortLoci();
  return IsXmlFileName(fileName) ? SavePanelXmlFile(panel, fileName) : SavePanelTextFile(panel, fileName);
}

bool ClPanel::LoadFromFile(const char* fileName) { return LoadPanelFile(*this, fileName ? fileName : ""); }
bool ClPanel::SaveToFile(const char* fileName) { return SavePanelFile(*this, fileName ? fileName : ""); }
bool ClPanel::LoadFromXmlFile(const char* fileName) { return LoadPanelXmlFile(*this, fileName ? fileName : ""); }
bool ClPanel::SaveToXmlFile(const char* fileName) { return SavePanelXmlFile(*this, fileName ? fileName : ""); }
bool ClPanel::LoadFromTextFile(const char* fileName) { return LoadPanelTextFile(*this, fileName ? fileName : ""); }
bool ClPanel::SaveToTextFile(const char* fileName) { return SavePanelTextFile(*this, fileName ? fileName : ""); }
