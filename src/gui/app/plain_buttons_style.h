#pragma once
// A style over another that draws dialog buttons without glyphs (some platforms put a tick on
// OK and a cross on Cancel), and gives forms a little more air between rows.

#include <QProxyStyle>

namespace vostrel {

class TPlainButtonsStyle : public QProxyStyle {
 public:
  // Takes ownership of base (null: the default style).
  explicit TPlainButtonsStyle(QStyle* base = nullptr) : QProxyStyle(base) {}

  int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
};

}  // namespace vostrel
