#pragma once
// Where a file the user saves from a model's window is first offered: beside the model (in
// the data folder while the model has no file yet), not in the folder the program happened to
// be started in.

#include <QString>

namespace vostrel {

class TDocument;

// The folder of the document's model file; the data folder for an untitled model.
QString ModelFolder(const TDocument& document);
// `name` in ModelFolder.
QString BesideModel(const TDocument& document, const QString& name);

}  // namespace vostrel
