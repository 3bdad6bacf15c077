// TickLabelReuseTest.cpp: an axis that reuses its tick labels' measures and recorded texts draws
// and lays out exactly as the stock axis, the first time and every time after.
#include <gtest/gtest.h>

#include <qcustomplot.h>

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPicture>

#include "ui/qt/picture_recording.h"
#include "ui/qt/tick_label_reuse.h"

namespace ui {
namespace {

struct Case {
  const char* name;
  double xMin, xMax, yMin, yMax;
  int w, h;
  double rotation;      // of the bottom axis's labels
  bool exponents;       // the left axis typesets powers of ten
  bool vectorized;      // as a report records a chart
};

void Dress(QCustomPlot& plot, const Case& c) {
  plot.xAxis2->setVisible(true);
  plot.yAxis2->setVisible(true);
  QFont small("DejaVu Sans");
  small.setPointSizeF(7.5);
  plot.xAxis->setTickLabelFont(small);
  plot.yAxis2->setTickLabelFont(small);
  plot.xAxis->setTickLabelRotation(c.rotation);
  plot.xAxis->setRange(c.xMin, c.xMax);
  plot.xAxis2->setRange(c.xMin, c.xMax);
  plot.yAxis->setRange(c.yMin, c.yMax);
  plot.yAxis2->setRange(c.yMin, c.yMax);
  plot.yAxis->setNumberFormat(c.exponents ? "eb" : "g");
  plot.yAxis->setLabel("RFU");
  if (plot.graphCount() == 0) {
    QCPGraph* g = plot.addGraph();
    QVector<double> x, y;
    for (int i = 0; i < 200; ++i) {
      x << c.xMin + (c.xMax - c.xMin) * i / 199.0;
      y << c.yMin + (c.yMax - c.yMin) * ((i * 37) % 100) / 100.0;
    }
    g->setData(x, y);
  }
}

// The drawing as a QPicture stream: every call, value by value.
QByteArray Recorded(QCustomPlot& plot, const Case& c) {
  PictureRecorder recorder;
  {
    QCPPainter painter(&recorder);
    if (c.vectorized) painter.setMode(QCPPainter::pmVectorized);
    plot.toPainter(&painter, c.w, c.h);
  }
  QPicture picture;
  {
    QPainter p(&picture);
    recorder.take()->play(p);
  }
  return QByteArray(picture.data(), int(picture.size()));
}

QImage Painted(QCustomPlot& plot, const Case& c) {
  QImage image(c.w, c.h, QImage::Format_RGB32);
  image.fill(Qt::white);
  QCPPainter painter(&image);
  plot.toPainter(&painter, c.w, c.h);
  return image;
}

TEST(TickLabelReuse, DrawsAndLaysOutAsTheStockAxis) {
  const Case cases[] = {
      {"base pairs", 80, 400, 0, 3000, 700, 180, 0, false, true},
      {"the same again", 80, 400, 0, 3000, 700, 180, 0, false, true},
      {"another size", 80, 400, 0, 3000, 420, 120, 0, false, true},
      {"negative values", -50, 50, -1200, 800, 700, 180, 0, false, true},
      {"turned labels", 0, 10000, 0, 1.5, 700, 240, 35, false, true},
      {"powers of ten", 0, 500, 1e4, 9e6, 700, 200, 0, true, true},
      {"not vectorized", 80, 400, 0, 3000, 700, 180, 0, false, false},
  };
  QCustomPlot stock, reusing;
  for (QCPAxis* axis : reusing.axisRect()->axes()) reuseTickLabels(*axis);
  // Twice over: the second round draws from what the first kept.
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.name << ", round " << round);
      Dress(stock, c);
      Dress(reusing, c);
      const QByteArray expected = Recorded(stock, c);
      ASSERT_GT(expected.size(), 1000);
      EXPECT_EQ(Recorded(reusing, c), expected);
      EXPECT_EQ(reusing.axisRect()->rect(), stock.axisRect()->rect());
      EXPECT_EQ(Painted(reusing, c), Painted(stock, c));
    }
  }
}

}  // namespace
}  // namespace ui
