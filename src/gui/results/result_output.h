#pragma once
// What a result window sends out besides its chart: the lines of its text page into a file,
// onto printer pages in the fixed-width font, and onto the clipboard as plain text with the
// comma-separated report beside it; a chart picture onto the clipboard.

#include <QString>
#include <QStringList>

class QImage;
class QPrinter;

namespace vostrel {

inline constexpr const char* kCsvMimeType = "text/csv";

// The path with the extension of the chosen filter ("PNG image (*.png)") when it has none.
QString WithSuffix(const QString& path, const QString& filter);
// The lines, each ended by a line break. False when the file cannot be written.
bool WriteLines(const QString& path, const QStringList& lines);
// As many pages as the lines need. False when the printer cannot be opened.
bool PrintLines(QPrinter& printer, const QStringList& lines);
void CopyText(const QString& text, const QString& csv);
void CopyImage(const QImage& image);

}  // namespace vostrel
