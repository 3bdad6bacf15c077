// PanelXmlFile.cpp: the panel XML file, written from fixed templates and read leniently.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>

#include "core/FileIO.h"
#include "panels/ClPanel.h"
#include "panels/PanelFiles.h"
#include "panels/PanelMessages.h"
#include "panels/St_Peak.h"
#include "panels/PanelText.h"
#include "panels/XmlFileLoad.h"

using namespace paneltext;

namespace {

// A marker value that does not convert, or lies outside what it may be, drops the whole marker.
struct XBadMarkerValue {
  std::string what;
};

template <size_t N>
void CopyField(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

std::string Fixed2(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  return std::string(buf, r.ptr);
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

std::string Element(const char* name, const std::string& value) {
  return std::string("        <") + name + ">" + value + "</" + name + ">";
}

std::string Attribute(const char* name, const std::string& value) { return std::string("\t") + name + " = '" + value + "'"; }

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
  St_Allele* bin = locus.AddNew();
  auto text = [&node](const char* name, std::string& out) {
    pugi::xml_attribute a = node.attribute(name);
    if (a) out = Trim(a.value());
    return bool(a);
  };
  std::string v;
  if (text("Label", v)) {
    if (!v.empty() && v[0] == '^') v[0] = '<';
    CopyField(bin->Label, v);
  }
  for (auto [name, field] : {std::pair{"DefSize", &bin->DefSize}, std::pair{"Size", &bin->Size},
                             std::pair{"Left_Binning", &bin->Left_Binning}, std::pair{"Right_Binning", &bin->Right_Binning}}) {
    double d = 0;
    if (!text(name, v)) continue;
    if (!ParseFloat(v, d)) {
      locus.Remove(bin);
      return;
    }
    *field = static_cast<float>(d);
  }
  if (text("Comments", v)) CopyField(bin->Comments, v);
  if (text("Chrom_Pos", v)) CopyField(bin->Chrom_Pos, v);
  int32_t i = 0;
  double d = 0;
  if (text("Control", v) && ParseInteger(v, i)) bin->Control = i;
  if (text("Distance", v) && ParseFloat(v, d)) bin->Distance = static_cast<float>(d);
  if (text("Recom_Freq", v) && ParseFloat(v, d)) bin->Recom_Freq = static_cast<float>(d);
  if (text("Height", v) && ParseInteger(v, i)) bin->AlleleReservedBlock.Height = static_cast<uint16_t>(i);
}

// current is the element being read, so that a failure can name its line.
void ReadLocusElement(const pugi::xml_node& element, ClLocus& m, pugi::xml_node& current) {
  for (pugi::xml_node child : element.children()) {
    current = child;
    const std::string key = UpperAscii(Trim(child.name()));
    const std::string text = Trim(NodeText(child));
    if (key == "MARKERTITLE") m.Reset(text.c_str(), 0, 1);
    else if (key == "MARKERCOMMENTS") CopyField(m.MarkerComments, text);
    else if (key == "DYEINDEX") m.DyeIndex = DyeIndex(text);
    else if (key == "N_NUCLEOTIDEREPEATS") m.n_NucleotideRepeats = Integer(text);
    else if (key == "ENABLED") m.Enabled = Integer(text) != 0;
    else if (key == "LOWERBOUNDARY") m.LowerBoundary = Float(text);
    else if (key == "UPPERBOUNDARY") m.UpperBoundary = Float(text);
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
    else if (key == "ALLELE") ReadAllele(child, m);
    if (m.LocusFilter.MinHeteroIntensity > m.LocusFilter.MinIntensity)
      m.LocusFilter.MinIntensity = m.LocusFilter.MinHeteroIntensity;
  }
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
// the file holds no panel it can take.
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
      if (child.type() == pugi::node_element && UpperAscii(Trim(child.name())) == "ALLELE") ++bins;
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
      panel.Assign(read);
      return true;
    }
    PanelMessageBox("Fail to open XML file! " + fileName + ": " + why, "Error", 0);
  }
  panel.SortLoci();
  return false;
}

namespace {

void AppendLine(std::string& x, const std::string& text) {
  x += text;
  x += "\r\n";
}

std::string XmlHead(const ClPanel& p) {
  std::string x;
  auto line = [&x](const std::string& text) { AppendLine(x, text); };
  line("<?xml version=\"1.0\"?> ");
  line("<Panel> ");
  line("    <Vendor>Allotrace</Vendor> ");
  line(std::string("    <FileVersion>") + PanelFileVersion + "</FileVersion> ");
  line("    <PanelName>" + EscapeXmlText(p.PanelName) + "</PanelName> ");
  line("    <n_Ploidy>" + std::to_string(p.n_Ploidy) + "</n_Ploidy> ");
  line("    <Chemistry>" + EscapeXmlText(p.Chemistry) + "</Chemistry>");
  line("    <Lot_Number>" + EscapeXmlText(p.Lot_Number) + "</Lot_Number>");
  line(AnalysisTypeLine(p));
  line("    <Loci>");
  return x;
}

const char kXmlTail[] = "    </Loci>\r\n</Panel> \r\n";

void AppendAlleleXml(std::string& x, const St_Allele& b) {
  auto i = [](long v) { return std::to_string(v); };
  std::string label = b.Label;
  if (!label.empty() && label[0] == '<') label[0] = '^';
  AppendLine(x, "        <Allele " + Attribute("Label", EscapeXmlText(label)) + Attribute("DefSize", Fixed2(b.DefSize)) +
                    Attribute("Size", Fixed2(b.Size)) + Attribute("Left_Binning", Fixed2(b.Left_Binning)) +
                    Attribute("Right_Binning", Fixed2(b.Right_Binning)) + Attribute("Control", i(b.Control)) +
                    Attribute("Distance", Fixed2(b.Distance)) + Attribute("Chrom_Pos", EscapeXmlText(b.Chrom_Pos)) +
                    Attribute("Recom_Freq", Fixed2(b.Recom_Freq)) +
                    Attribute("Height", i(b.AlleleReservedBlock.Height)) +
                    Attribute("Comments", EscapeXmlText(b.Comments)) + "\t></Allele>");
}

void AppendLocusXml(std::string& x, const ClLocus* m) {
  auto line = [&x](const std::string& text) { AppendLine(x, text); };
  const St_LocusFilter& f = m->LocusFilter;
  auto i = [](long v) { return std::to_string(v); };
  line("        <Locus>");
  line(Element("MarkerTitle", EscapeXmlText(m->MarkerTitle)));
  line(Element("DyeIndex", i(m->DyeIndex + 1)));
  line(Element("n_NucleotideRepeats", i(m->n_NucleotideRepeats)));
  line(Element("Enabled", i(m->Enabled)));
  line(Element("LowerBoundary", FormatFloatFixed(m->LowerBoundary, 1)));
  line(Element("UpperBoundary", FormatFloatFixed(m->UpperBoundary, 1)));
  line(Element("AdjustPeakHeight", i(m->AdjustPeakHeight)));
  line(Element("AdjustBegin", FormatFloatFixed(m->AdjustBegin, 1)));
  line(Element("SeriesPeakPercentage", FormatGeneral15(m->SeriesPeakPercentage)));
  line(Element("DoPlusA", i(m->DoPlusA)));
  line(Element("PlusAMethod", i(m->PlusAMethod)));
  line(Element("PlusALeftRatio", FormatGeneral15(m->PlusALeftRatio)));
  line(Element("PlusARightRatio", FormatGeneral15(m->PlusARightRatio)));
  line(Element("MinIntensity", i(m->MinIntensity)));
  line(Element("MaxIntensity", i(m->MaxIntensity)));
  line(Element("TwoBpFilter", i(m->TwoBpFilter)));
  line(Element("TwoBpFilterLeftRatio", FormatGeneral15(m->TwoBpFilterLeftRatio)));
  line(Element("TwoBpFilterRightRatio", FormatGeneral15(m->TwoBpFilterRightRatio)));
  line(Element("MarkerComments", EscapeXmlText(m->MarkerComments)));
  line("        <LocusFilter " + Attribute("MinIntensity", i(f.MinIntensity)) +
       Attribute("HomoInconclusive", i(f.HomoInconclusive)) + Attribute("MinHeteroIntensity", i(f.MinHeteroIntensity)) +
       Attribute("HeteroInconclusive", i(f.HeteroInconclusive)) + Attribute("LocalPercent", i(f.LocalPercent)) +
       Attribute("StutterPer_N_L4", i(f.StutterPer_N_L4)) + Attribute("StutterPer_N_L8", i(f.StutterPer_N_L8)) +
       Attribute("StutterPer_N_R4", i(f.StutterPer_N_R4)) + Attribute("HetroImbalancePer", i(f.HetroImbalancePer)) +
       "\t></LocusFilter>");
  for (const St_Allele* b : m->GetVector()) AppendAlleleXml(x, *b);
  line("        </Locus>");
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
  panel.Assign(read);
  return true;
}

std::string BuildPanelXml(const ClPanel& p) {
  std::string x = XmlHead(p);
  for (const ClLocus* m : p.Loci.GetVector()) AppendLocusXml(x, m);
  return x + kXmlTail;
}

uint64_t MinAlleleXmlBytes() {
  // Zero numbers and empty texts make the shortest line.
  St_Allele shortest;
  shortest.DefSize = shortest.Size = shortest.Left_Binning = shortest.Right_Binning = shortest.Recom_Freq = 0;
  shortest.AlleleReservedBlock.Height = 0;
  std::string line;
  AppendAlleleXml(line, shortest);
  return line.size();
}

uint64_t PanelXmlBytes(const ClPanel& p) {
  uint64_t total = XmlHead(p).size() + sizeof kXmlTail - 1;
  std::string block;
  for (const ClLocus* m : p.Loci.GetVector()) {
    block.clear();
    AppendLocusXml(block, m);
    total += block.size();
  }
  return total;
}

bool SavePanelXmlFile(const ClPanel& panel, const std::string& fileName) {
  // A file the reader would refuse is never written: the panel would be gone at the next start.
  std::string why;
  if (!PanelFitsItsFile(panel, why)) {
    PanelMessageBox("Cannot save panel file " + fileName + ": " + why, "Error", 0);
    return false;
  }
  std::string error;
  return FileIO::WriteAtomically(fileName, BuildPanelXml(panel), error);
}
