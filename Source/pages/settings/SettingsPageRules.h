#pragma once

#include <QString>

// What the Settings page's controls hold: the six switches and the indexes of
// its two combo boxes, in the order the page snapshots them.
struct SettingsControls {
    bool detectHash = false;
    bool detectWbTest = false;
    bool warnRescan = true;
    bool warnWbTest = true;
    bool warnCheck = true;
    bool warnLink = true;
    int fileType = 0;       // 0 HTML, 1 text
    int checkFrequency = 0; // 0 never, 1 daily, 2 weekly, 3 monthly

    bool operator==(const SettingsControls &other) const;
    bool operator!=(const SettingsControls &other) const { return !(*this == other); }
};

namespace SettingsPageRules {

// The status line's texts.
extern const char *const kChangesSaved;    // right after Save
extern const char *const kChangesNotSaved; // the controls differ from what was stored
extern const char *const kInStep;          // they were changed back: a single blank

// The items of the two combo boxes, in index order.
QStringList fileTypeItems();
QStringList checkFrequencyItems();

// The defaults that Use Defaults puts into the controls.
SettingsControls defaults();

// The stored settings as the controls show them. A stored index that names no
// item of its combo box shows the first item, which is what the rest of the
// program makes of it (HTML reports, no update check).
SettingsControls stored();

// Writes the controls to the store: detection switches, warning switches,
// report type, check frequency, in that order.
void save(const SettingsControls &controls);

// The status line for controls compared with the last snapshot.
QString changeStatus(const SettingsControls &snapshot, const SettingsControls &controls);

// The status line after Save, given what was saved and what the store holds
// when read back: a store that could not be written keeps its old values, and
// the changes are then not saved.
QString saveStatus(const SettingsControls &saved, const SettingsControls &readBack);

} // namespace SettingsPageRules
