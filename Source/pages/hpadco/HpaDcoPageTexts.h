#pragma once

#include <QString>

struct Device;

// The HPA/DCO page's texts and decisions, apart from its widgets.
namespace HpaDcoPageTexts {

// What the page shows for a record, or for no record (null).
struct View {
    QString message;         // empty: the label is hidden
    bool frameShown = false; // the mode buttons' frame
    bool editable = false;   // buttons enabled and "Save to Device" shown
};
View view(const Device *device);

// The message when no device is selected.
QString noDeviceMessage();

// The mode buttons in the form's order: leave in place, temporarily bypass
// HPA, permanently unhide HPA, permanently unhide HPA and DCO.
enum ModeButton { LeaveInPlace, TempBypassHpa, PermUnhideHpa, PermUnhideHpaDco };
// The button of an HPA/DCO mode; an unknown or unreported mode checks
// "Leave them in place".
ModeButton modeButton(int mode);

} // namespace HpaDcoPageTexts
