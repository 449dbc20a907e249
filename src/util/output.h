#pragma once
// The reporting routines. Every message to the user passes through here. Interactively a
// message becomes a modal box (the desktop program installs a box presenter; headless tools
// print to standard error); in a batch run (RunningBatch) it becomes a line of the batch
// record, six blanks and the text.

#include <functional>
#include <string>

#include "util/status_message.h"
#include "util/strutil.h"

namespace vostrel {

// True for the whole life of a batch run (set by the RUN option).
extern bool RunningBatch;

enum class MessageKind { Error, Warning, Information, Plain };

// Shows a modal box and returns when the user confirmed it. Default: "Kind: text" on stderr.
using MessagePresenter = std::function<void(MessageKind kind, const std::string& text)>;
void SetMessagePresenter(MessagePresenter presenter);  // empty restores the default
// The presenter in use (empty: the default), so a caller can listen in and pass messages on.
MessagePresenter CurrentMessagePresenter();
// Writes one batch record line (the text without its indentation). Installed by the batch unit.
using BatchRecordWriter = std::function<void(const std::string& text)>;
void SetBatchRecordWriter(BatchRecordWriter writer);
// The system beep. Default: nothing (a terminal bell would disturb batch logs).
void SetBeeper(std::function<void()> beeper);
// Where run errors go while a simulation window runs (its warnings list); empty = none.
using RunErrorDisplayProc = std::function<void(const std::string& text)>;
void SetDisplayRunErrorProc(RunErrorDisplayProc proc);

// Shows a box whatever the routing (the few messages that reach the screen even in a batch).
void ShowMessageBox(MessageKind kind, const std::string& text);

void Buzz();
void Complain(const std::string& text);
void ComplainFmt(const std::string& format, FmtArgs args);  // a bad format raises to the caller
void WinComplain(const std::string& text);
void ErrorMsg(const std::string& text);
void ErrorMsg(const std::string& format, FmtArgs args);
void WarningMsg(const std::string& text);
void WarningMsg(const std::string& format, FmtArgs args);
void InfoMsg(const std::string& text);
void Information(const std::string& text);
void DebugMsg(const std::string& text);
void DebugMsg(const std::string& format, FmtArgs args);
void Display(const std::string& text);
void DisplayRunError(const std::string& text);

// ---- yes/no questions (begin) ----
// A question with the buttons Yes and No. The desktop program installs a presenter that shows
// a confirmation box; without one (headless tools) and in a batch run, which never asks, the
// answer is the given default.
enum class TAnswer { Yes, No };
using QuestionPresenter = std::function<TAnswer(const std::string& text, TAnswer def)>;
void SetQuestionPresenter(QuestionPresenter presenter);  // empty restores the default
TAnswer AskYesNo(const std::string& text, TAnswer def);
// ---- yes/no questions (end) ----

// Writes a line to the batch record (six blanks first). Used by the routines above and by
// code that must record regardless of the routing (the batch unit itself).
void WriteBatchRecordLine(const std::string& text);

}  // namespace vostrel
