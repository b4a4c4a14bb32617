#include "pages/settings/WidgetSettings.h"

#include <QListView>

WidgetSettings::WidgetSettings(QWidget *parent) : LazyPage(parent) {}

void WidgetSettings::buildForm()
{
    m_ui.setupUi(this);
    m_ui.title->setText(QStringLiteral("Settings"));

    // A plain list view lets the style sheet's list rules reach the popups.
    m_ui.comboFileType->setView(new QListView());
    m_ui.comboCheckFrequency->setView(new QListView());
    m_ui.labelNextCheck->hide();
    m_ui.detectWbTest->setText(QStringLiteral("Perform write-block test"));
    // Filled before the connections, so that the page starts with an empty
    // status line.
    m_ui.comboFileType->clear();
    m_ui.comboFileType->addItems(SettingsPageRules::fileTypeItems());
    m_ui.comboCheckFrequency->clear();
    m_ui.comboCheckFrequency->addItems(SettingsPageRules::checkFrequencyItems());

    connect(m_ui.buttonDefaults, SIGNAL(clicked()), this, SLOT(useDefaults()));
    connect(m_ui.buttonSave, SIGNAL(clicked()), this, SLOT(save()));
    for (QCheckBox *box : {m_ui.detectHash, m_ui.detectWbTest, m_ui.warnRescan, m_ui.warnWbTest,
                           m_ui.warnUpdateCheck, m_ui.warnLink})
        connect(box, SIGNAL(clicked()), this, SLOT(detectChanges()));
    connect(m_ui.comboFileType, SIGNAL(currentIndexChanged(int)), this, SLOT(detectChanges()));
    connect(m_ui.comboCheckFrequency, SIGNAL(currentIndexChanged(int)), this,
            SLOT(detectChanges()));

    // Until the first refresh, changes count from the form's own state.
    snapshotControls();
}

void WidgetSettings::reset()
{
    refresh();
}

void WidgetSettings::refresh()
{
    ensureForm();
    showControls(SettingsPageRules::stored());
    snapshotControls();
    m_ui.saveStatus->clear();
}

void WidgetSettings::save()
{
    ensureForm();
    snapshotControls();
    const SettingsControls saved = m_snapshot;
    SettingsPageRules::save(saved);
    refresh();
    const SettingsControls readBack = controls();
    // Changes the store did not take stay in the controls for another try.
    if (readBack != saved) showControls(saved);
    m_ui.saveStatus->setText(SettingsPageRules::saveStatus(saved, readBack));
}

void WidgetSettings::useDefaults()
{
    ensureForm();
    showControls(SettingsPageRules::defaults());
}

void WidgetSettings::detectChanges()
{
    ensureForm();
    m_ui.saveStatus->setText(SettingsPageRules::changeStatus(m_snapshot, controls()));
}

SettingsControls WidgetSettings::controls() const
{
    SettingsControls c;
    c.detectHash = m_ui.detectHash->isChecked();
    c.detectWbTest = m_ui.detectWbTest->isChecked();
    c.warnRescan = m_ui.warnRescan->isChecked();
    c.warnWbTest = m_ui.warnWbTest->isChecked();
    c.warnCheck = m_ui.warnUpdateCheck->isChecked();
    c.warnLink = m_ui.warnLink->isChecked();
    c.fileType = m_ui.comboFileType->currentIndex();
    c.checkFrequency = m_ui.comboCheckFrequency->currentIndex();
    return c;
}

// Check boxes set from code emit no clicked(); the combo boxes do emit their
// change signal, so the status line follows only their changes.
void WidgetSettings::showControls(const SettingsControls &c)
{
    m_ui.detectHash->setChecked(c.detectHash);
    m_ui.detectWbTest->setChecked(c.detectWbTest);
    m_ui.warnRescan->setChecked(c.warnRescan);
    m_ui.warnWbTest->setChecked(c.warnWbTest);
    m_ui.warnUpdateCheck->setChecked(c.warnCheck);
    m_ui.warnLink->setChecked(c.warnLink);
    m_ui.comboFileType->setCurrentIndex(c.fileType);
    m_ui.comboCheckFrequency->setCurrentIndex(c.checkFrequency);
}

void WidgetSettings::snapshotControls()
{
    m_snapshot = controls();
}
