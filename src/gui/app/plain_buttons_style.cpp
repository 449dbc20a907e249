#include "gui/app/plain_buttons_style.h"

#include <algorithm>

namespace vostrel {

int TPlainButtonsStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                  QStyleHintReturn* returnData) const {
  if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

int TPlainButtonsStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  const int value = QProxyStyle::pixelMetric(metric, option, widget);
  // Rows of a form a little apart, as current desktop programs space them.
  if (metric == PM_LayoutVerticalSpacing) return std::max(value, 8);
  return value;
}

}  // namespace vostrel
