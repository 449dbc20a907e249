#pragma once
// Model preparation as the dialogs run it after writing their edits: a data file that cannot
// be read is shown as an error message (the model is then left unusable, as preparation
// leaves it), never thrown at the window that asked.

namespace vostrel {

class TVostrel;

// Runs Convert with the model's file name; false when it raised (after the message).
bool PrepareAfterEdit(TVostrel& model);

}  // namespace vostrel
