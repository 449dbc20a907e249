#include "support/message_capture.h"

namespace vostrel::test {

MessageCapture::MessageCapture(int sources) {
  RunningBatch = false;
  if (sources & Boxes)
    SetMessagePresenter([this](MessageKind kind, const std::string& text) {
      kinds.push_back(kind);
      boxes.push_back(text);
      all.push_back(text);
    });
  if (sources & RunErrors)
    SetDisplayRunErrorProc([this](const std::string& text) {
      runErrors.push_back(text);
      all.push_back(text);
    });
  if (sources & BatchRecord)
    SetBatchRecordWriter([this](const std::string& text) {
      records.push_back(text);
      all.push_back(text);
    });
}

MessageCapture::~MessageCapture() {
  SetMessagePresenter(nullptr);
  SetDisplayRunErrorProc(nullptr);
  SetBatchRecordWriter(nullptr);
  RunningBatch = false;
}

int MessageCapture::Index(const std::string& text) const {
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].find(text) != std::string::npos) return int(i);
  return -1;
}

int MessageCapture::Count(const std::string& text) const {
  int n = 0;
  for (const std::string& t : all) n += t.find(text) != std::string::npos;
  return n;
}

int MessageCapture::CountExact(const std::string& text) const {
  int n = 0;
  for (const std::string& t : all) n += t == text;
  return n;
}

std::string MessageCapture::All() const {
  std::string text;
  for (const std::string& t : all) text += t + "\n";
  return text;
}

}  // namespace vostrel::test
