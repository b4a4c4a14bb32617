#pragma once

#include "common/LazyPage.h"
#include "pages/settings/SettingsPageRules.h"
#include "ui_WidgetSettings.h"

// The Settings page: the stored settings in six check boxes and two combo
// boxes, written only on Save, with a status line that tells whether the
// controls differ from what was last loaded or saved.
class WidgetSettings : public LazyPage {
    Q_OBJECT
public:
    explicit WidgetSettings(QWidget *parent = nullptr);

public slots:
    void reset();
    void refresh();
    void save();
    void useDefaults();
    void detectChanges();

private:
    void buildForm() override;
    SettingsControls controls() const;
    void showControls(const SettingsControls &c);
    void snapshotControls();

    Ui_WidgetSettings m_ui;
    SettingsControls m_snapshot; // the controls as last loaded or saved
};
