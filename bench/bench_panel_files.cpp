// bench_panel_files.cpp: reading panel and size-standard files whose cost could grow faster than
// the file: an XML panel with one marker of N bins, an old text panel with one marker of N
// compact bins (about 10 bytes each, as the count bound allows), and a size standard of N
// negative sizes between N positive ones (the negative ones are removed on load), an XML panel of
// N refused markers behind a long comment, a GeneMapper bin file naming N markers. The argument
// is N.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "panels/ClGeneMapperImport.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "panels/PanelFiles.h"
#include "panels/PanelMessages.h"

namespace {

// One file in a folder of its own, removed after the benchmark.
class BenchFile {
 public:
  BenchFile(const std::string& name, const std::string& text) {
    dir_ = std::filesystem::temp_directory_path() / ("allotrace_bench_panel_files_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / name).string();
    std::ofstream(path_, std::ios::binary) << text;
  }
  ~BenchFile() { std::filesystem::remove_all(dir_); }
  const std::string& path() const { return path_; }

 private:
  std::filesystem::path dir_;
  std::string path_;
};

// Bin i's size, below the largest size a panel may give for up to 26,000 bins.
std::string BinSize(int i) { return std::to_string(50 + i * 0.375); }

std::string XmlPanelOfOneMarker(int bins) {
  std::string x = "<?xml version=\"1.0\"?>\r\n<Panel><PanelName>Wide</PanelName><Loci><Locus>"
                  "<MarkerTitle>M</MarkerTitle><DyeIndex>1</DyeIndex>\r\n";
  for (int i = 0; i < bins; ++i) {
    const std::string size = BinSize(i);
    x += "<Allele Label='" + std::to_string(i) + "' DefSize='" + size + "' Size='" + size +
         "' Left_Binning='0.2' Right_Binning='0.2'/>\r\n";
  }
  return x + "</Locus></Loci></Panel>\r\n";
}

std::string TextPanelOfOneMarker(int bins) {
  std::string t = "Corvanthiles_Panel\r\nWide\r\n\r\nM\r\n0\t" + std::to_string(bins) + "\r\n";
  for (int i = 0; i < bins; ++i) t += BinSize(i) + " " + BinSize(i) + " .2 .2 L\r\n";
  return t;
}

// Each negative size is followed by a positive one, so removing it moves every size after it.
std::string SizeStandardOfNegativeSizes(int negatives) {
  std::string body;
  for (int i = 0; i < negatives; ++i)
    body += "<sizeStdDefinition>-" + std::to_string(i + 1) + ".0</sizeStdDefinition><sizeStdDefinition>" +
            std::to_string(i % 9000 + 50) + ".0</sizeStdDefinition>\r\n";
  return "<?xml version=\"1.0\"?>\r\n<SizeStandardContainer><appVersion>Allotrace</appVersion><fileVersion>2</fileVersion>"
         "<xmlSizeStandard><sizeStandardName>Neg</sizeStandardName>\r\n" +
         body + "</xmlSizeStandard></SizeStandardContainer>\r\n";
}

// The notices a damaged file gives go nowhere while measuring.
struct QuietMessages {
  QuietMessages() { SetPanelMessageSink([](const std::string&, const std::string&, int) {}); }
  ~QuietMessages() { SetPanelMessageSink(nullptr); }
};

void BM_LoadXmlPanelOfOneMarker(benchmark::State& state) {
  const int bins = int(state.range(0));
  const BenchFile file("KVPanel_Wide.xml", XmlPanelOfOneMarker(bins));
  QuietMessages quiet;
  for (auto _ : state) {
    ClPanel panel;
    if (!LoadPanelXmlFile(panel, file.path()) || panel.Loci.GetCount() != 1 || panel.Loci.GetAt(0)->GetCount() != bins)
      state.SkipWithError("panel not read");
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * bins);
}
BENCHMARK(BM_LoadXmlPanelOfOneMarker)->RangeMultiplier(2)->Range(1000, 16000)->Unit(benchmark::kMillisecond);

void BM_LoadTextPanelOfOneMarker(benchmark::State& state) {
  const int bins = int(state.range(0));
  const BenchFile file("Wide.txt", TextPanelOfOneMarker(bins));
  QuietMessages quiet;
  for (auto _ : state) {
    ClPanel panel;
    if (!LoadPanelTextFile(panel, file.path()) || panel.Loci.GetCount() != 1 || panel.Loci.GetAt(0)->GetCount() != bins)
      state.SkipWithError("panel not read");
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * bins);
}
BENCHMARK(BM_LoadTextPanelOfOneMarker)->RangeMultiplier(2)->Range(1000, 16000)->Unit(benchmark::kMillisecond);

// N refused markers (a name that is no integer where one is due) after a comment of N x 1,600
// spaces, then one good marker: each refusal names its line.
std::string XmlPanelOfRefusedMarkers(int refused) {
  std::string x = "<Panel><PanelName>P</PanelName><!--" + std::string(size_t(refused) * 1600, ' ') + "--><Loci>";
  for (int i = 0; i < refused; ++i)
    x += "<Locus><MarkerTitle>M" + std::to_string(i) + "</MarkerTitle><DyeIndex>0</DyeIndex></Locus>\n";
  return x + "<Locus><MarkerTitle>Good</MarkerTitle><DyeIndex>1</DyeIndex></Locus></Loci></Panel>";
}

void BM_LoadXmlPanelOfRefusedMarkers(benchmark::State& state) {
  const int refused = int(state.range(0));
  const std::string text = XmlPanelOfRefusedMarkers(refused);
  const BenchFile file("KVPanel_Refused.xml", text);
  QuietMessages quiet;
  for (auto _ : state) {
    ClPanel panel;
    if (!LoadPanelXmlFile(panel, file.path()) || panel.Loci.GetCount() != 1) state.SkipWithError("panel not read");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_LoadXmlPanelOfRefusedMarkers)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// A GeneMapper panel of N markers and a bin file naming each of them once with one bin.
void BM_ParseGeneMapperBinsOfManyMarkers(benchmark::State& state) {
  const int markers = int(state.range(0));
  std::string panelText = "Version\tGM v 4.1\nPanel\tKit1\tnone\n";
  std::string binText = "Version\tGM v 4.1\nPanel Name\tKit1\n";
  for (int i = 0; i < markers; ++i) {
    const std::string name = 'M' + std::to_string(i);
    panelText += name + "\tblue\t100.0\t120.0\t-\t4\t0.0\tnone\n";
    binText += "Marker Name\t" + name + "\n10\t110.0\t0.5\t0.5\n";
  }
  ClGeneMapperImport import;
  if (!import.ParsePanelText(panelText)) state.SkipWithError("panel not read");
  for (auto _ : state) {
    if (!import.ParseBinText(binText) || import.panels[0].markers.back().bins.size() != 1)
      state.SkipWithError("bins not read");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(binText.size()));
}
BENCHMARK(BM_ParseGeneMapperBinsOfManyMarkers)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_LoadSizeStandardOfNegativeSizes(benchmark::State& state) {
  const int negatives = int(state.range(0));
  const BenchFile file("KVSize_Neg.xml", SizeStandardOfNegativeSizes(negatives));
  QuietMessages quiet;
  for (auto _ : state) {
    ClSizeStandard standard;
    if (standard.LoadFromFile(file.path()) != 1 || standard.sizes.size() != size_t(negatives)) state.SkipWithError("standard not read");
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * negatives);
}
BENCHMARK(BM_LoadSizeStandardOfNegativeSizes)->RangeMultiplier(2)->Range(5000, 80000)->Unit(benchmark::kMillisecond);

}  // namespace
