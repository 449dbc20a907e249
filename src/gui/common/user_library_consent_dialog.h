#pragma once
// The desktop program's question before a user library named by a model is loaded. Loading
// a shared library runs its code, so the user sees the file's full path, size and date and
// chooses: load it this once, always trust this file (remembered with its SHA-256, so a
// changed file is asked about again), or do not load it (the model opens without it).

#include <QString>

#include "model/user_library_consent.h"

class QWidget;

namespace vostrel {

// The texts of the question and of its three buttons.
QString UserLibraryConsentText(const TUserLibraryFacts& facts);
inline constexpr const char* kLoadOnceButton = "&Load Once";
inline constexpr const char* kAlwaysTrustButton = "&Always Trust";
inline constexpr const char* kDoNotLoadButton = "&Do Not Load";

// Shows the question modally; closing it is "do not load".
TUserLibraryChoice AskUserLibraryConsent(QWidget* parent, const TUserLibraryFacts& facts);

// Makes the question the program's user-library asker (parent not owned; it must outlive
// the installation, until RemoveUserLibraryConsentDialog).
void InstallUserLibraryConsentDialog(QWidget* parent);
void RemoveUserLibraryConsentDialog();

}  // namespace vostrel
