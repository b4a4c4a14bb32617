/*
 * Shows the HPA/DCO message and mode buttons that HpaDcoPageTexts decides for a device record, and
 * writes nothing back. refresh calls ensureForm before any widget is touched, then puts the page
 * in its no-device state. showDetails then copies the record and fills the page from
 * HpaDcoPageTexts::view. When that view shows the frame, the button for the dock's mode is
 * checked, and the buttons and Save follow its editable flag.
 */
#include "pages/hpadco/WidgetHpaDco.h"

#include "pages/hpadco/HpaDcoPageTexts.h"

WidgetHpaDco::WidgetHpaDco(ActivityLog *log, QWidget *parent) : LazyPage(parent), m_log(log) {}

void WidgetHpaDco::buildForm()
{
    m_ui.setupUi(this);
    m_ui.title->setText(QStringLiteral("HPA/DCO Behavior"));
}

WidgetHpaDco::~WidgetHpaDco() = default;

void WidgetHpaDco::refresh(const Device *device)
{
    ensureForm();
    // Every refresh starts from the same state, whatever was shown before.
    showNoDeviceMessage();
    // Null and non-null records both pass through the reset above, so showDetails only has to add
    // to a known state.
    if (device) showDetails(*device);
}

void WidgetHpaDco::showNoDeviceMessage()
{
    m_ui.buttonSave->setEnabled(false);
    m_ui.frameHpaDco->hide();
    setMessage(HpaDcoPageTexts::noDeviceMessage());
    m_ui.saveStatus->setText(QStringLiteral(" "));
}

void WidgetHpaDco::showDetails(const Device &device)
{
    // The view is taken from the copy, so the page and m_device hold the same record even if the
    // caller's record changes later.
    m_device = device;
    m_ui.frameHpaDco->hide();
    const HpaDcoPageTexts::View view = HpaDcoPageTexts::view(&m_device);
    setMessage(view.message);
    // Without the frame, only the message stays, and it is hidden when empty. The frame was hidden
    // just above.
    if (!view.frameShown) return;

    setModeButton(m_device.dock.hpaDcoMode);
    for (QRadioButton *b : {m_ui.radioLeaveInPlace, m_ui.radioTempBypassHpa, m_ui.radioPermUnideHpa,
                            m_ui.radioPermUnhideHpaDco})
        b->setEnabled(view.editable);
    m_ui.buttonSave->setVisible(view.editable);
    m_ui.frameHpaDco->show();
}

void WidgetHpaDco::setModeButton(int mode)
{
    QRadioButton *const buttons[] = {m_ui.radioLeaveInPlace, m_ui.radioTempBypassHpa,
                                     m_ui.radioPermUnideHpa, m_ui.radioPermUnhideHpaDco};
    // modeButton always returns one of the four enum values, 0 to 3. They index this array, so the
    // array must keep the enum's order. For example, an unreported mode gives LeaveInPlace, index
    // 0.
    buttons[HpaDcoPageTexts::modeButton(mode)]->setChecked(true);
}

void WidgetHpaDco::setMessage(const QString &text)
{
    m_ui.message->setText(text);
    m_ui.message->setVisible(!text.isEmpty());
}
