#pragma once
// Delete Names as the supervisor meets it: the warning that asks, and the closing box that says
// what was deleted. Deleting is the caller's, through the client store.
#include <QString>

class QWidget;

namespace vlt::ui {

struct Services;

// The WARNING! box, No as its default: true only when the supervisor said Yes.
bool ConfirmDeleteNames(const Services& services, QWidget* parent);

// The box a failed deletion shows with the one retry rule; %1 is the reason.
QString DeleteNamesFailureText();

// The closing box once every name is deleted: `deleted` names were deleted by this run,
// `cleaned` says what became of the reports and copies beside the client file, and
// `everyLeftoverCleared` is false when one of them could not be cleared (a warning then).
void TellNamesDeleted(const Services& services, QWidget* parent, int deleted,
                      const QString& cleaned, bool everyLeftoverCleared);

}  // namespace vlt::ui
