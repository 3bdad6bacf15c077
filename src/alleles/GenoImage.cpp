// GenoImage.cpp: the genotype image drawn through an unshown allele chart.
#include "alleles/GenoImage.h"

#include <QBuffer>
#include <QPainter>

#include "alleles/TAlleleChartFrame.h"
#include "alleles/headless/GenoImageLayout.h"
#include "charts/headless/DyeColors.h"
#include "core/FileIO.h"
#include "core/SystemHelpers.h"
#include "model/ClSample.h"
#include "panels/ClLocus.h"
#include "ui/qt/chart_render.h"
#include "ui/qt/painter.h"
#include "ui/qt/qt_text_metrics.h"

namespace {

bool EncodeImage(const QImage& image, const char* format, std::vector<uint8_t>& out) {
  QByteArray bytes;
  QBuffer device(&bytes);
  if (!device.open(QIODevice::WriteOnly) || !image.save(&device, format)) return false;
  out.assign(bytes.begin(), bytes.end());
  return true;
}

bool HasDyeBesidesStandard(const ClSample& sample) {
  const int dyes = sample.GetDyeCount();
  const int standard = sample.SizingState.StandardDye;
  return dyes - (standard < dyes ? 1 : 0) > 0;
}

}  // namespace

std::string GenoImageDirectory() {
  std::string folder = MakeLocalAppDataFolder("Allotrace", "GenoImage");
  if (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder;
}

bool DrawGenoImage(ClSample* sample, ClLocus* marker, QImage& image) {
  if (!sample || !marker) return false;
  TAlleleChartFrame frame(nullptr);
  frame.resize(geno::kWidth, TSampleChartFrame::kTitleHeight + geno::kChartHeight);
  frame.SetViewMode(0);
  frame.Chart.setSize(geno::kWidth, geno::kChartHeight);
  frame.Chart.setColor(ui::Color{255, 255, 255});
  frame.SetDataItem(sample);
  frame.SetSeriesColors(DyeDrawColors);
  if (!HasDyeBesidesStandard(*sample)) return false;

  const std::vector<geno::St_GenoImageRow> rows = geno::CollectRows(*sample, *marker);
  QImage picture(geno::kWidth, geno::ImageHeight(int(rows.size())), QImage::Format_RGB32);
  if (picture.isNull()) return false;
  picture.fill(Qt::white);

  bool visible[TParentChartFrame::kDyeSlots] = {};
  if (marker->DyeIndex >= 0 && marker->DyeIndex < TParentChartFrame::kDyeSlots) visible[marker->DyeIndex] = true;
  frame.ApplyDyeVisibility(visible, sample->GetDyeCount(), true);
  frame.SetWideAxisLabels(true);
  float lower = 0, upper = 0;
  marker->GetBoundaries(lower, upper);
  frame.Chart.axis(frame.HorizontalAxis()).setRange(lower - geno::kMarkerMargin, upper + geno::kMarkerMargin);
  frame.AutoScaleY();

  QPainter painter(&picture);
  ui::QtTextMetrics metrics;
  ui::DisplayList list;
  ui::DrawContext ctx{list, metrics};
  geno::DrawTitle(ctx, geno::Title(*sample, *marker));
  geno::DrawMarkerTable(ctx, rows, geno::kTableTop);
  ui::renderChart(frame.Chart, painter, QRect(0, geno::kChartTop, geno::kWidth, geno::kChartHeight));
  ui::paint(painter, list);
  painter.end();
  image = std::move(picture);
  return true;
}

bool SaveGenoImage(ClSample* sample, ClLocus* marker, std::vector<uint8_t>& buffer, bool saveFile) {
  QImage image;
  if (!DrawGenoImage(sample, marker, image)) return false;
  std::vector<uint8_t> png;
  if (!EncodeImage(image, "PNG", png)) return false;
  buffer = std::move(png);
  if (!saveFile) return true;
  const std::string folder = GenoImageDirectory();
  const std::string path = folder.empty() ? std::string() : geno::BitmapPath(folder, sample->GetSampleName(), marker->MarkerTitle);
  std::vector<uint8_t> bmp;
  std::string error;
  return !path.empty() && EncodeImage(image, "BMP", bmp) && FileIO::WriteAtomically(path, bmp, error);
}

bool GenoImageBitmapBytes(const ClSample& sample, const ClLocus& marker, std::vector<uint8_t>& bmp) {
  QImage image;
  // The drawing only reads the sample and the marker; the chart's binding wants them mutable.
  if (!DrawGenoImage(const_cast<ClSample*>(&sample), const_cast<ClLocus*>(&marker), image)) return false;
  return EncodeImage(image, "BMP", bmp);
}
