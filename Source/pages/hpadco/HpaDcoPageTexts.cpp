/*
 * Decides what the HPA/DCO page shows for a record: a message, whether the mode frame appears and
 * whether the mode may be changed. view tests in order: no device, products handled from their
 * LCD, unsupported products, then a drive on dock record versions up to 3. Only past these does
 * the frame show. modeButton maps a stored mode number to its choice on the page.
 */
#include "pages/hpadco/HpaDcoPageTexts.h"

#include "device/Device.h"
#include "device/IdentificationRules.h"
#include "device/RecordTexts.h"

namespace HpaDcoPageTexts {

QString noDeviceMessage()
{
    return QStringLiteral(
        "<p>Connect a Tovra product with a drive to view its HPA/DCO behavior.</p><p><b><u>Products "
        "without LCD screens</u></b><br>View only, limited device support. Use Lumaris for Windows "
        "to view or modify HPA/DCO behavior.</p><p><b><u>Products with LCD screens</u></b><br>Select "
        "behavior on device when areas are detected.</p>");
}

View view(const Device *device)
{
    View v;
    if (!device) {
        v.message = noDeviceMessage();
        return v;
    }
    const int productId = device->dock.productId;
    const QString name = RecordTexts::fieldText(device->dock.name);
    // LCD products are tested before general support, so they get their own message even where
    // supportsHpaDco would reject them.
    if (IdentificationRules::supportsLcdHpaDco(productId, name)) {
        v.message =
            QStringLiteral("Select HPA/DCO action from LCD screen when such areas are detected.");
        return v;
    }
    if (!IdentificationRules::supportsHpaDco(productId, name,
                                             RecordTexts::fieldText(device->dock.firmwareNumber))) {
        v.message = QStringLiteral("This device does not support HPA/DCO handling.");
        return v;
    }
    if (device->drive.present) {
        // Older dock records leave the mode to the other edition altogether.
        if (device->dock.version <= 3) {
            v.message =
                QStringLiteral("To view or modify HPA/DCO behavior, use Lumaris for Windows.");
            return v;
        }
        // On newer records with a drive, this message and the frame both show.
        v.message = QStringLiteral("To modify HPA/DCO behavior, use Lumaris for Windows.");
    }
    // With a drive attached the mode is only shown, never offered for change.
    v.editable = !device->drive.present;
    v.frameShown = true;
    return v;
}

ModeButton modeButton(int mode)
{
    // Modes 1 to 3 pick their own buttons; 0 or any other value falls to LeaveInPlace.
    switch (mode) {
    case 1: return TempBypassHpa;
    case 2: return PermUnhideHpa;
    case 3: return PermUnhideHpaDco;
    default: return LeaveInPlace;
    }
}

} // namespace HpaDcoPageTexts
