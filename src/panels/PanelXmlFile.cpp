// PanelXmlFile.cpp: the panel XML file, written from fixed templates and read leniently.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>
#include <utility>

#include "core/FileIO.h"
#include "panels/ClPanel.h"
#include "panels/PanelFiles.h"
#include "panels/PanelMessages.h"
#include "panels/PanelValues.h"
#include "panels/St_Peak.h"
#include "panels/PanelText.h"
#include "panels/XmlFileLoad.h"

using namespace paneltext;

namespace {

// A marker value that does not convert, or lies outside what it may be, drops the whole marker.
struct XBadMarkerValue {
  std::string what;
};

// A size, width or boundary out of range refuses the whole file: left out, the marker would
// leave its peaks to the others, and kept, it takes theirs.
struct XValueOutOfRange {
  std::string what;
};

// v as read from text for a value of kind in the marker; throws XValueOutOfRange when it breaks
// the rule.
double InRange(En_PanelValue kind, double v, const std::string& text, const ClLocus& m) {
  if (!PanelValueInRange(kind, v))
    throw XValueOutOfRange{PanelValueRefusal(kind, text) + " in marker '" + m.MarkerTitle + "'"};
  return v;
}

template <size_t N>
void CopyField(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

std::string Bases(const char (&bases)[4]) {
  std::string out;
  for (char c : bases) {
    bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    out += keep ? c : ' ';
  }
  return out;
}

std::string AnalysisTypeLine(const ClPanel& p) {
  switch (p.AnalysisType) {
    case 0: return "    <Fragment Enabled = '0'> </Fragment> ";
    case 1: return "    <SnapShot Enabled = '1' Bases = '" + Bases(p.Bases) + "'> </SnapShot> ";
    case 2: return "    <AFLP Enabled = '1' Bases = '" + Bases(p.Bases) + "'> </AFLP> ";
    case 4: return "    <FRAGMENT_PLANT Enabled = '1'> </FRAGMENT_PLANT> ";
    default: return "";
  }
}

int32_t Integer(const std::string& text) {
  int32_t v = 0;
  if (!ParseInteger(text, v)) throw XBadMarkerValue{"'" + text + "' is not an integer"};
  return v;
}

float Float(const std::string& text) {
  double v = 0;
  if (!ParseFloat(text, v)) throw XBadMarkerValue{"'" + text + "' is not a number"};
  return static_cast<float>(v);
}

float Boundary(const std::string& text, const ClLocus& m) {
  double v = 0;
  if (!ParseFloat(text, v)) throw XBadMarkerValue{"'" + text + "' is not a number"};
  return static_cast<float>(InRange(En_PanelValue::Boundary, v, text, m));
}

// The file counts dyes from 1; a marker of a dye the program does not have would index past its
// dye tables.
int32_t DyeIndex(const std::string& text) {
  const int32_t v = Integer(text);
  if (v < 1 || v > kDyeCount)
    throw XBadMarkerValue{"DyeIndex " + text + " is not one of the dyes 1 to " + std::to_string(kDyeCount)};
  return v - 1;
}

void ReadLocusFilter(const pugi::xml_node& node, St_LocusFilter& f) {
  struct {
    const char* name;
    int16_t* field;
  } attributes[] = {{"MinIntensity", &f.MinIntensity},           {"HomoInconclusive", &f.HomoInconclusive},
                    {"MinHeteroIntensity", &f.MinHeteroIntensity}, {"HeteroInconclusive", &f.HeteroInconclusive},
                    {"LocalPercent", &f.LocalPercent},           {"StutterPer_N_L4", &f.StutterPer_N_L4},
                    {"StutterPer_N_L8", &f.StutterPer_N_L8},     {"StutterPer_N_R4", &f.StutterPer_N_R4},
                    {"HetroImbalancePer", &f.HetroImbalancePer}};
  for (auto& a : attributes)
    if (pugi::xml_attribute attr = node.attribute(a.name))
      *a.field = static_cast<int16_t>(Integer(Trim(attr.value())));
}

// Reads one Allele element into a new bin; a size or width that does not convert drops it.
void ReadAllele(const pugi::xml_node& node, ClLocus& locus) {
  // The first attribute of each name, as node.attribute(name) would find it, in one pass over
  // the element's attributes.
  enum { kLabel, kDefSize, kSize, kLeft, kRight, kComments, kChromPos, kControl, kDistance, kRecom, kHeight, kNames };
  static constexpr const char* kName[kNames] = {"Label",    "DefSize",  "Size",     "Left_Binning",
                                                "Right_Binning", "Comments", "Chrom_Pos", "Control",
                                                "Distance", "Recom_Freq", "Height"};
  const char* found[kNames] = {};
  for (pugi::xml_attribute a : node.attributes()) {
    const char* name = a.name();
    for (int k = 0; k < kNames; ++k)
      if (std::strcmp(name, kName[k]) == 0) {
        if (!found[k]) found[k] = a.value();
        break;
      }
  }
  St_Allele* bin = locus.AddNew();
  auto text = [&found](int k, std::string& out) {
    if (found[k]) out = Trim(found[k]);
    return found[k] != nullptr;
  };
  std::string v;
  if (text(kLabel, v)) {
    if (!v.empty() && v[0] == '^') v[0] = '<';
    CopyField(bin->Label, v);
  }
  for (auto [k, field] : {std::pair{kDefSize, &bin->DefSize}, std::pair{kSize, &bin->Size},
                          std::pair{kLeft, &bin->Left_Binning}, std::pair{kRight, &bin->Right_Binning}}) {
    double d = 0;
    if (!text(k, v)) continue;
    if (!ParseFloat(v, d)) {
      locus.Remove(bin);
      return;
    }
    const En_PanelValue kind = k == kLeft || k == kRight ? En_PanelValue::BinWidth : En_PanelValue::BinSize;
    *field = static_cast<float>(InRange(kind, d, v, locus));
  }
  if (text(kComments, v)) CopyField(bin->Comments, v);
  if (text(kChromPos, v)) CopyField(bin->Chrom_Pos, v);
  int32_t i = 0;
  double d = 0;
  if (text(kControl, v) && ParseInteger(v, i)) bin->Control = i;
  if (text(kDistance, v) && ParseFloat(v, d)) bin->Distance = static_cast<float>(d);
  if (text(kRecom, v) && ParseFloat(v, d)) bin->Recom_Freq = static_cast<float>(d);
  if (text(kHeight, v) && ParseInteger(v, i)) bin->AlleleReservedBlock.Height = static_cast<uint16_t>(i);
}

// current is the element being read, so that a failure can name its line.
void ReadLocusElement(const pugi::xml_node& element, ClLocus& m, pugi::xml_node& current) {
  for (pugi::xml_node child : element.children()) {
    current = child;
    const std::string key = UpperAscii(Trim(child.name()));
    const std::string text = Trim(NodeText(child));
    // Bins are most of a marker's elements: they are tested first.
    if (key == "ALLELE") ReadAllele(child, m);
    else if (key == "MARKERTITLE") m.Reset(text.c_str(), 0, 1);
    else if (key == "MARKERCOMMENTS") CopyField(m.MarkerComments, text);
    else if (key == "DYEINDEX") m.DyeIndex = DyeIndex(text);
    else if (key == "N_NUCLEOTIDEREPEATS") m.n_NucleotideRepeats = Integer(text);
    else if (key == "ENABLED") m.Enabled = Integer(text) != 0;
    else if (key == "LOWERBOUNDARY") m.LowerBoundary = Boundary(text, m);
    else if (key == "UPPERBOUNDARY") m.UpperBoundary = Boundary(text, m);
    else if (key == "ADJUSTPEAKHEIGHT") m.AdjustPeakHeight = Integer(text) != 0;
    else if (key == "ADJUSTBEGIN") m.AdjustBegin = Float(text);
    else if (key == "SERIESPEAKPERCENTAGE") m.SeriesPeakPercentage = Float(text);
    else if (key == "DOPLUSA") m.DoPlusA = Integer(text) != 0;
    else if (key == "PLUSAMETHOD") m.PlusAMethod = Integer(text);
    else if (key == "PLUSALEFTRATIO") m.PlusALeftRatio = Float(text);
    else if (key == "PLUSARIGHTRATIO") m.PlusARightRatio = Float(text);
    else if (key == "MININTENSITY") m.MinIntensity = Integer(text);
    else if (key == "MAXINTENSITY") m.MaxIntensity = Integer(text);
    else if (key == "TWOBPFILTER") m.TwoBpFilter = Integer(text) != 0;
    else if (key == "TWOBPFILTERLEFTRATIO") m.TwoBpFilterLeftRatio = Float(text);
    else if (key == "TWOBPFILTERRIGHTRATIO") m.TwoBpFilterRightRatio = Float(text);
    else if (key == "LOCUSFILTER") ReadLocusFilter(child, m.LocusFilter);
    if (m.LocusFilter.MinHeteroIntensity > m.LocusFilter.MinIntensity)
      m.LocusFilter.MinIntensity = m.LocusFilter.MinHeteroIntensity;
  }
}

// The element name trimmed and upper-cased equals upper, without building either text.
bool TrimmedNameIs(std::string_view name, std::string_view upper) {
  while (!name.empty() && static_cast<unsigned char>(name.front()) < 33) name.remove_prefix(1);
  while (!name.empty() && static_cast<unsigned char>(name.back()) < 33) name.remove_suffix(1);
  return EqualsNoCase(name, upper);
}

// An element with Enabled = 1 sets the type; SnapShot and AFLP also carry their bases.
bool EnabledElement(const pugi::xml_node& node) {
  int32_t enabled = 0;
  pugi::xml_attribute a = node.attribute("Enabled");
  return a && ParseInteger(Trim(a.value()), enabled) && enabled == 1;
}

void ReadBases(const pugi::xml_node& node, ClPanel& p) {
  std::string bases = Trim(node.attribute("Bases").value());
  std::memset(p.Bases, 0, sizeof p.Bases);
  std::memcpy(p.Bases, bases.data(), std::min<size_t>(bases.size(), 4));
  for (char& c : p.Bases) {
    bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!keep) c = ' ';
  }
}

// Reads into p, which starts as a copy of the panel without markers; a marker left out is
// reported with the file's name and the line of the value. False with the reason in why when
// the file holds no panel it can take, or a size, width or boundary out of range ("line 12:
// bin size 'inf' is out of range (0 to 10000 bp) in marker 'D8S1179'").
bool ReadPanelDocument(const pugi::xml_document& doc, ClPanel& p, const std::string& fileName,
                       std::span<const uint8_t> bytes, bool notices, std::string& why) {
  why = "no panel with markers (Loci) in it";
  pugi::xml_node root = doc.document_element();
  if (!root) return false;
  p.n_Ploidy = 2;
  pugi::xml_node loci;
  for (pugi::xml_node child : root.children()) {
    const std::string key = UpperAscii(Trim(child.name()));
    const std::string text = Trim(NodeText(child));
    int32_t v = 0;
    if (key == "PANELNAME") p.PanelName = text;
    else if (key == "N_PLOIDY") p.n_Ploidy = ParseInteger(text, v) ? v : 2;
    else if (key == "CHEMISTRY") p.Chemistry = text;
    else if (key == "LOT_NUMBER") p.Lot_Number = text;
    else if (key == "ORIGINAL") p.Original = ParseInteger(text, v) && v != 0 ? 1 : 0;
    else if (key == "LOCI") loci = child;
    else if (key == "FRAGMENT" && EnabledElement(child)) p.AnalysisType = 0;
    else if (key == "FRAGMENT_PLANT" && EnabledElement(child)) p.AnalysisType = 4;
    else if ((key == "SNAPSHOT" || key == "AFLP") && EnabledElement(child)) {
      ReadBases(child, p);
      p.AnalysisType = key == "SNAPSHOT" ? 1 : 2;
    }
  }
  if (!loci) return false;
  // Counted before any marker is built: a marker costs some hundred bytes, an empty element four.
  size_t count = 0;
  for (pugi::xml_node element : loci.children())
    if (element.type() == pugi::node_element) ++count;
  if (count > size_t(kMaxPanelMarkers)) {
    why = std::to_string(count) + " markers, more than the " + std::to_string(kMaxPanelMarkers) + " a panel may hold";
    return false;
  }
  // Bins whose shortest save is already past the cap are refused before any is built.
  size_t bins = 0;
  for (pugi::xml_node element : loci.children())
    for (pugi::xml_node child : element.children())
      if (child.type() == pugi::node_element && TrimmedNameIs(child.name(), "ALLELE")) ++bins;
  if (!BinsFitAFile(bins)) {
    why = std::to_string(bins) + " bins, more than a panel file of " + std::to_string(kMaxXmlBytes) + " bytes holds";
    return false;
  }
  // Only elements become markers: a comment inside Loci is no marker.
  ClLineCounter lines(bytes);
  St_LeftOutMarkers leftOut;
  for (pugi::xml_node element : loci.children()) {
    if (element.type() != pugi::node_element) continue;
    ClLocus* m = p.Loci.AddNew();
    const pugi::xml_node* at = &element;
    pugi::xml_node current;
    try {
      ReadLocusElement(element, *m, current);
      // A marker without a name can be neither called nor matched: it goes, the rest stays.
      if (m->MarkerTitle[0] == '\0') {
        leftOut.nameless.push_back(lines.LineOf(element));
        p.Loci.Remove(m);
      }
    } catch (const XBadMarkerValue& bad) {
      if (current) at = &current;
      leftOut.AddBad(lines.LineOf(*at), bad.what + "; marker '" + m->MarkerTitle + "'");
      p.Loci.Remove(m);
    } catch (const XValueOutOfRange& bad) {
      if (current) at = &current;
      why = "line " + std::to_string(lines.LineOf(*at)) + ": " + bad.what;
      return false;
    }
  }
  if (!leftOut.nameless.empty() && p.Loci.GetCount() == 0) {
    if (notices && !leftOut.badLines.empty()) PanelMessageBox(fileName + ", " + leftOut.BadText() + ".", "Error", 0);
    why = NamelessMarkersText(leftOut.nameless) + ", and no other";
    return false;
  }
  if (const std::string notice = leftOut.Notice(fileName); notices && !notice.empty())
    PanelMessageBox(notice, "Error", 0);
  return true;
}

}  // namespace

bool LoadPanelXmlFile(ClPanel& panel, const std::string& fileName) {
  pugi::xml_document doc;
  std::string error;
  std::vector<uint8_t> bytes;
  ClPanel read;
  if (!FileExists(fileName)) {
    PanelMessageBox("File not exists! " + fileName, "Error", 0);
  } else if (!LoadXmlFile(fileName, doc, error, &bytes)) {
    PanelMessageBox("Fail to open XML file! " + fileName + ": " + error, "Error", 0);
  } else {
    read.Assign(panel);
    read.Loci.Clear();
    std::string why;
    if (ReadPanelDocument(doc, read, fileName, bytes, true, why) && PanelFitsItsFile(read, why)) {
      read.SortLoci();
      panel = std::move(read);
      return true;
    }
    PanelMessageBox("Fail to open XML file! " + fileName + ": " + why, "Error", 0);
  }
  panel.SortLoci();
  return false;
}

namespace {

// A number formatted on the stack: the bins' numbers are most of a large file.
class Number {
 public:
  static Number Integer(long v) {
    Number n;
    n.Take(std::to_chars(n.buf_, n.buf_ + sizeof n.buf_, v));
    return n;
  }
  static Number Fixed2(double v) {
    Number n;
    n.Take(std::to_chars(n.buf_, n.buf_ + sizeof n.buf_, v, std::chars_format::fixed, 2));
    return n;
  }
  std::string_view View() const { return {buf_, n_}; }

 private:
  Number() = default;
  void Take(std::to_chars_result r) { n_ = r.ec == std::errc() ? size_t(r.ptr - buf_) : 0; }
  // A double's fixed form with two decimals: up to 309 integer digits, sign, point.
  char buf_[320];
  size_t n_ = 0;
};

size_t DecimalDigits(uint64_t v) {
  size_t n = 1;
  while (v >= 10) v /= 10, ++n;
  return n;
}

// The length of Number::Fixed2(v) without formatting it: sign, integer digits, point and two
// decimals. Values whose rounding could carry into one more digit, and the very large and
// non-finite ones, are formatted to be exact.
size_t Fixed2Length(double v) {
  const double a = std::fabs(v);
  if (!(a < 1e15)) return Number::Fixed2(v).View().size();
  const size_t digits = DecimalDigits(uint64_t(a));
  double power = 1;
  for (size_t i = 0; i < digits; ++i) power *= 10;
  if (a >= power - 0.01) return Number::Fixed2(v).View().size();
  return (std::signbit(v) ? 1 : 0) + digits + 3;
}

size_t IntegerLength(long v) {
  return (v < 0 ? 1 : 0) + DecimalDigits(v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v));
}

// The writer's lines go to a sink: XmlText appends them, XmlCount only counts their bytes, so
// the size of a save is known without building its text.
struct XmlText {
  std::string& x;
  void Put(std::string_view text) { x.append(text); }
  void Integer(long v) { x.append(Number::Integer(v).View()); }
  void Fixed2(double v) { x.append(Number::Fixed2(v).View()); }
};

struct XmlCount {
  uint64_t bytes = 0;
  void Put(std::string_view text) { bytes += text.size(); }
  void Integer(long v) { bytes += IntegerLength(v); }
  void Fixed2(double v) { bytes += Fixed2Length(v); }
};

// EscapeXmlText of a zero-terminated text, run by run.
template <class Out>
void PutEscaped(Out& out, const char* text) {
  const char* run = text;
  for (const char* c = text;; ++c) {
    const char* entity = nullptr;
    switch (*c) {
      case '&': entity = "&amp;"; break;
      case '>': entity = "&gt;"; break;
      case '<': entity = "&lt;"; break;
      case '\'': entity = "&apos;"; break;
      case '"': entity = "&quot;"; break;
      case '\0': break;
      default: continue;
    }
    out.Put(std::string_view(run, size_t(c - run)));
    if (!entity) return;
    out.Put(entity);
    run = c + 1;
  }
}

template <class Out>
void PutLine(Out& out, std::string_view text) {
  out.Put(text);
  out.Put("\r\n");
}

// "\t" name " = '" value "'"
template <class Out>
void PutName(Out& out, std::string_view name) {
  out.Put("\t");
  out.Put(name);
  out.Put(" = '");
}

// "\t" name " = '" value "'"
template <class Out>
void PutIntegerAttribute(Out& out, std::string_view name, long value) {
  PutName(out, name);
  out.Integer(value);
  out.Put("'");
}

template <class Out>
void PutFixed2Attribute(Out& out, std::string_view name, double value) {
  PutName(out, name);
  out.Fixed2(value);
  out.Put("'");
}

template <class Out>
void PutEscapedAttribute(Out& out, std::string_view name, const char* text) {
  PutName(out, name);
  PutEscaped(out, text);
  out.Put("'");
}

// "        <" name ">" value "</" name ">" and the line end, the value written by put.
template <class Out, class Value>
void PutElementWith(Out& out, std::string_view name, Value put) {
  out.Put("        <");
  out.Put(name);
  out.Put(">");
  put();
  out.Put("</");
  out.Put(name);
  out.Put(">\r\n");
}

template <class Out>
void PutElement(Out& out, std::string_view name, std::string_view value) {
  PutElementWith(out, name, [&] { out.Put(value); });
}

template <class Out>
void PutIntegerElement(Out& out, std::string_view name, long value) {
  PutElementWith(out, name, [&] { out.Integer(value); });
}

template <class Out>
void PutEscapedElement(Out& out, std::string_view name, const char* text) {
  PutElementWith(out, name, [&] { PutEscaped(out, text); });
}

template <class Out>
void PutHead(Out& out, const ClPanel& p) {
  PutLine(out, "<?xml version=\"1.0\"?> ");
  PutLine(out, "<Panel> ");
  PutLine(out, "    <Vendor>Allotrace</Vendor> ");
  out.Put("    <FileVersion>");
  out.Put(PanelFileVersion);
  PutLine(out, "</FileVersion> ");
  out.Put("    <PanelName>");
  PutEscaped(out, p.PanelName.c_str());
  PutLine(out, "</PanelName> ");
  out.Put("    <n_Ploidy>");
  out.Integer(p.n_Ploidy);
  PutLine(out, "</n_Ploidy> ");
  out.Put("    <Chemistry>");
  PutEscaped(out, p.Chemistry.c_str());
  PutLine(out, "</Chemistry>");
  out.Put("    <Lot_Number>");
  PutEscaped(out, p.Lot_Number.c_str());
  PutLine(out, "</Lot_Number>");
  PutLine(out, AnalysisTypeLine(p));
  PutLine(out, "    <Loci>");
}

const char kXmlTail[] = "    </Loci>\r\n</Panel> \r\n";

template <class Out>
void PutAllele(Out& out, const St_Allele& b) {
  out.Put("        <Allele ");
  // A label that begins with "<" is written with "^" in its place.
  if (b.Label[0] == '<') {
    out.Put("\tLabel = '^");
    PutEscaped(out, b.Label + 1);
    out.Put("'");
  } else {
    PutEscapedAttribute(out, "Label", b.Label);
  }
  PutFixed2Attribute(out, "DefSize", b.DefSize);
  PutFixed2Attribute(out, "Size", b.Size);
  PutFixed2Attribute(out, "Left_Binning", b.Left_Binning);
  PutFixed2Attribute(out, "Right_Binning", b.Right_Binning);
  PutIntegerAttribute(out, "Control", b.Control);
  PutFixed2Attribute(out, "Distance", b.Distance);
  PutEscapedAttribute(out, "Chrom_Pos", b.Chrom_Pos);
  PutFixed2Attribute(out, "Recom_Freq", b.Recom_Freq);
  PutIntegerAttribute(out, "Height", b.AlleleReservedBlock.Height);
  PutEscapedAttribute(out, "Comments", b.Comments);
  PutLine(out, "\t></Allele>");
}

template <class Out>
void PutLocus(Out& out, const ClLocus& m) {
  const St_LocusFilter& f = m.LocusFilter;
  PutLine(out, "        <Locus>");
  PutEscapedElement(out, "MarkerTitle", m.MarkerTitle);
  PutIntegerElement(out, "DyeIndex", m.DyeIndex + 1);
  PutIntegerElement(out, "n_NucleotideRepeats", m.n_NucleotideRepeats);
  PutIntegerElement(out, "Enabled", m.Enabled);
  PutElement(out, "LowerBoundary", FormatFloatFixed(m.LowerBoundary, 1));
  PutElement(out, "UpperBoundary", FormatFloatFixed(m.UpperBoundary, 1));
  PutIntegerElement(out, "AdjustPeakHeight", m.AdjustPeakHeight);
  PutElement(out, "AdjustBegin", FormatFloatFixed(m.AdjustBegin, 1));
  PutElement(out, "SeriesPeakPercentage", FormatGeneral15(m.SeriesPeakPercentage));
  PutIntegerElement(out, "DoPlusA", m.DoPlusA);
  PutIntegerElement(out, "PlusAMethod", m.PlusAMethod);
  PutElement(out, "PlusALeftRatio", FormatGeneral15(m.PlusALeftRatio));
  PutElement(out, "PlusARightRatio", FormatGeneral15(m.PlusARightRatio));
  PutIntegerElement(out, "MinIntensity", m.MinIntensity);
  PutIntegerElement(out, "MaxIntensity", m.MaxIntensity);
  PutIntegerElement(out, "TwoBpFilter", m.TwoBpFilter);
  PutElement(out, "TwoBpFilterLeftRatio", FormatGeneral15(m.TwoBpFilterLeftRatio));
  PutElement(out, "TwoBpFilterRightRatio", FormatGeneral15(m.TwoBpFilterRightRatio));
  PutEscapedElement(out, "MarkerComments", m.MarkerComments);
  out.Put("        <LocusFilter ");
  PutIntegerAttribute(out, "MinIntensity", f.MinIntensity);
  PutIntegerAttribute(out, "HomoInconclusive", f.HomoInconclusive);
  PutIntegerAttribute(out, "MinHeteroIntensity", f.MinHeteroIntensity);
  PutIntegerAttribute(out, "HeteroInconclusive", f.HeteroInconclusive);
  PutIntegerAttribute(out, "LocalPercent", f.LocalPercent);
  PutIntegerAttribute(out, "StutterPer_N_L4", f.StutterPer_N_L4);
  PutIntegerAttribute(out, "StutterPer_N_L8", f.StutterPer_N_L8);
  PutIntegerAttribute(out, "StutterPer_N_R4", f.StutterPer_N_R4);
  PutIntegerAttribute(out, "HetroImbalancePer", f.HetroImbalancePer);
  PutLine(out, "\t></LocusFilter>");
  for (const St_Allele* b : m.GetVector()) PutAllele(out, *b);
  PutLine(out, "        </Locus>");
}

template <class Out>
void PutPanel(Out& out, const ClPanel& p) {
  PutHead(out, p);
  for (const ClLocus* m : p.Loci.GetVector()) PutLocus(out, *m);
  out.Put(kXmlTail);
}
}  // namespace

bool ReadPanelXmlText(ClPanel& panel, std::string_view text, const std::string& fileName, std::string& why) {
  if (text.size() > kMaxXmlBytes) {
    why = "larger than " + std::to_string(kMaxXmlBytes) + " bytes";
    return false;
  }
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  pugi::xml_document doc;
  if (!ParseXmlBytes(bytes, doc, why)) return false;
  ClPanel read;
  read.Assign(panel);
  read.Loci.Clear();
  if (!ReadPanelDocument(doc, read, fileName, bytes, false, why) || !PanelFitsItsFile(read, why)) return false;
  read.SortLoci();
  panel = std::move(read);
  return true;
}

std::string BuildPanelXml(const ClPanel& p) {
  std::string x;
  x.reserve(size_t(PanelXmlBytes(p)));
  XmlText out{x};
  PutPanel(out, p);
  return x;
}

uint64_t MinAlleleXmlBytes() {
  // Zero numbers and empty texts make the shortest line.
  St_Allele shortest;
  shortest.DefSize = shortest.Size = shortest.Left_Binning = shortest.Right_Binning = shortest.Recom_Freq = 0;
  shortest.AlleleReservedBlock.Height = 0;
  XmlCount count;
  PutAllele(count, shortest);
  return count.bytes;
}

uint64_t PanelXmlBytes(const ClPanel& p) {
  XmlCount count;
  PutPanel(count, p);
  return count.bytes;
}

bool SavePanelXmlFile(const ClPanel& panel, const std::string& fileName) {
  // A file the reader would refuse is never written: the panel would be gone at the next start.
  std::string why;
  if (!PanelFitsItsFile(panel, why)) {
    PanelMessageBox("Cannot save panel file " + fileName + ": " + why, "Error", 0);
    return false;
  }
  std::string error;
  if (FileIO::WriteAtomically(fileName, BuildPanelXml(panel), error)) return true;
  PanelMessageBox("Cannot save panel file " + fileName + ": " + error, "Error", 0);
  return false;
}
