#pragma once
// TBusyNotice: a small window saying what the program is doing while it does something that can
// take seconds without a way to report its progress (reading a model of thousands of
// populations computes millions of distance pairs). It is drawn before the work starts and
// closed when the work is done (Close, or the notice goes out of scope); the wait cursor alone says too little for that long.

#include <QString>

class QProgressDialog;
class QWidget;

namespace vostrel {

class TBusyNotice {
 public:
  // Shows `text` over `parent` when `show`; else does nothing.
  TBusyNotice(QWidget* parent, const QString& text, bool show);
  ~TBusyNotice();
  TBusyNotice(const TBusyNotice&) = delete;
  TBusyNotice& operator=(const TBusyNotice&) = delete;

  // Closes the notice before the work's own messages show.
  void Close();
  QProgressDialog* Dialog() const { return FDialog; }

 private:
  QProgressDialog* FDialog = nullptr;
};

// Whether reading the model file `path` is likely to take a second or more: its size grows with
// the number of populations, and the pairs of populations the reader computes with its square
// (about 400 kB is 4000 populations).
bool ModelFileTakesLong(const QString& path);

}  // namespace vostrel
