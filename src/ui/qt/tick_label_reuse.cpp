// tick_label_reuse.cpp: an axis painter that keeps what it measured of each tick label and, on
// a recorded drawing, what the label's layout recorded.
#include "ui/qt/tick_label_reuse.h"

#include <qcustomplot.h>

#include <unordered_map>
#include <vector>

#include "ui/qt/picture_recording.h"

namespace ui {

namespace {

class ReusingAxisPainter : public QCPAxisPainterPrivate {
 public:
  explicit ReusingAxisPainter(QCustomPlot* plot) : QCPAxisPainterPrivate(plot) {}

 protected:
  TickLabelData getTickLabelData(const QFont& font, const QString& text) const override {
    // A label with an exponent is typeset from the plot's locale: measured every time.
    if (text.contains(u'e') || text.contains(u'E')) return QCPAxisPainterPrivate::getTickLabelData(font, text);
    static auto* kept = new std::unordered_map<QString, std::vector<Measured>>;
    if (kept->size() >= kTextsKept && kept->find(text) == kept->end()) kept->clear();
    std::vector<Measured>& same = (*kept)[text];
    for (const Measured& m : same)
      if (m.font == font && m.font.resolveMask() == font.resolveMask() && m.substituteExponent == substituteExponent &&
          m.abbreviateDecimalPowers == abbreviateDecimalPowers && m.numberMultiplyCross == numberMultiplyCross &&
          m.rotation == tickLabelRotation)
        return m.data;
    if (same.size() >= kFontsPerText) same.erase(same.begin());
    same.push_back({font, substituteExponent, abbreviateDecimalPowers, numberMultiplyCross, tickLabelRotation,
                    QCPAxisPainterPrivate::getTickLabelData(font, text)});
    return same.back().data;
  }

  void drawTickLabel(QCPPainter* painter, double x, double y, const TickLabelData& label) const override {
    // The base's steps for a label without an exponent, with its text recorded as before.
    if (!label.expPart.isEmpty() || !recordsPicture(*painter)) {
      QCPAxisPainterPrivate::drawTickLabel(painter, x, y, label);
      return;
    }
    const QTransform oldTransform = painter->transform();
    const QFont oldFont = painter->font();
    painter->translate(QPointF(x, y));
    if (!qFuzzyIsNull(tickLabelRotation)) painter->rotate(tickLabelRotation);
    painter->setFont(label.baseFont);
    recordText(*painter, QRect(0, 0, label.totalBounds.width(), label.totalBounds.height()),
               Qt::TextDontClip | Qt::AlignHCenter, label.basePart);
    painter->setTransform(oldTransform);
    painter->setFont(oldFont);
  }

 private:
  struct Measured {
    QFont font;
    bool substituteExponent;
    bool abbreviateDecimalPowers;
    bool numberMultiplyCross;
    double rotation;
    TickLabelData data;
  };
  static constexpr size_t kTextsKept = 4096;
  static constexpr size_t kFontsPerText = 8;
};

// The axis's painter is its own protected member.
struct AxisPainterSlot : QCPAxis {
  static QCPAxisPainterPrivate*& of(QCPAxis& axis) { return axis.*(&AxisPainterSlot::mAxisPainter); }
};

}  // namespace

void reuseTickLabels(QCPAxis& axis) {
  QCPAxisPainterPrivate*& slot = AxisPainterSlot::of(axis);
  if (dynamic_cast<ReusingAxisPainter*>(slot)) return;
  auto* next = new ReusingAxisPainter(axis.parentPlot());
  const QCPAxisPainterPrivate& was = *slot;
  next->type = was.type;
  next->basePen = was.basePen;
  next->lowerEnding = was.lowerEnding;
  next->upperEnding = was.upperEnding;
  next->labelPadding = was.labelPadding;
  next->labelFont = was.labelFont;
  next->labelColor = was.labelColor;
  next->label = was.label;
  next->tickLabelPadding = was.tickLabelPadding;
  next->tickLabelRotation = was.tickLabelRotation;
  next->tickLabelSide = was.tickLabelSide;
  next->substituteExponent = was.substituteExponent;
  next->numberMultiplyCross = was.numberMultiplyCross;
  next->tickLengthIn = was.tickLengthIn;
  next->tickLengthOut = was.tickLengthOut;
  next->subTickLengthIn = was.subTickLengthIn;
  next->subTickLengthOut = was.subTickLengthOut;
  next->tickPen = was.tickPen;
  next->subTickPen = was.subTickPen;
  next->tickLabelFont = was.tickLabelFont;
  next->tickLabelColor = was.tickLabelColor;
  next->axisRect = was.axisRect;
  next->viewportRect = was.viewportRect;
  next->offset = was.offset;
  next->abbreviateDecimalPowers = was.abbreviateDecimalPowers;
  next->reversedEndings = was.reversedEndings;
  next->subTickPositions = was.subTickPositions;
  next->tickPositions = was.tickPositions;
  next->tickLabels = was.tickLabels;
  delete slot;
  slot = next;
}

}  // namespace ui
